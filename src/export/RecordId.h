#pragma once

#include <QByteArrayView>
#include <QCryptographicHash>
#include <QString>
#include <QUuid>

#include <string>

namespace mera {

// The occurrenceID of a record: a name-based UUID (version 5, SHA-1) of its fourteen fields as they stand,
// joined by tabs, in UTF-8. The same record always gets the same ID; an edit of any field gives the record a
// new one. occurrence counts copies of one record in one export from 1: a second copy (the same record in two
// files) gets the ID of the line followed by "#2", and so on, so no two rows share an ID.
QString recordId(QByteArrayView utf8Fields, int occurrence = 1);

// The same IDs for one record after another, the hash kept from one to the next.
class RecordIdMaker {
public:
    RecordIdMaker();
    QUuid id(QByteArrayView utf8Fields, int occurrence = 1);
    // The ID's text, as recordId gives it, appended.
    static void appendText(const QUuid& id, std::string& out);

private:
    QCryptographicHash m_hash;
    QByteArray m_name; // for a copy: the line and its number
};

} // namespace mera
