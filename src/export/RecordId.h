#pragma once

#include <QByteArrayView>
#include <QString>
#include <QUuid>

#include <memory>
#include <string>

namespace mera {

// The occurrenceID of a record: a name-based UUID (version 5, SHA-1) of its fourteen fields as they stand,
// joined by tabs, in UTF-8. The same record always gets the same ID; an edit of any field gives the record a
// new one. occurrence counts copies of one record in one export from 1: a second copy (the same record in two
// files) gets the ID of the line followed by "#2", and so on, so no two rows share an ID.
QString recordId(QByteArrayView utf8Fields, int occurrence = 1);

// The same IDs for one record after another. The SHA-1 is OpenSSL's libcrypto (several times quicker than Qt's
// over short lines), loaded at the first ID; Qt's where libcrypto cannot be loaded. Both give the same IDs.
class RecordIdMaker {
public:
    enum class Sha1 { Quick, Qt };
    explicit RecordIdMaker(Sha1 sha1 = Sha1::Quick);
    ~RecordIdMaker();
    RecordIdMaker(const RecordIdMaker&) = delete;
    RecordIdMaker& operator=(const RecordIdMaker&) = delete;

    QUuid id(QByteArrayView utf8Fields, int occurrence = 1);
    // The ID's text, as recordId gives it, appended.
    static void appendText(const QUuid& id, std::string& out);
    // Whether libcrypto could be loaded, so that Sha1::Quick is what it says.
    static bool hasLibCrypto();

private:
    struct Hash;
    std::unique_ptr<Hash> m_hash;
    QByteArray m_name; // for a copy: the line and its number
};

} // namespace mera
