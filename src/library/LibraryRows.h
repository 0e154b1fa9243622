#pragma once

#include "records/RecordStore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <vector>

namespace mera {

// The records of one month file as the library keeps them: the file's bytes and where each record's line
// lies in them, eight bytes a record. Fields are found when asked for, and read exactly as the month-file
// reader (parseRecordFile) gives them. A file with a byte-order mark is kept as that reader's rows.
class LibraryRows {
public:
    static constexpr int kFields = RecordRows::kFields;

    struct Read;
    // The records of a month file's bytes, which lie at data in owner (the file's own buffer, or a block read
    // for several files) and are kept through it. A lone CR or LF inside a record is made a blank there.
    static Read read(QByteArray owner, char* data, qsizetype size);

    int count() const { return m_marked ? m_marked->count() : int(m_lines.size()); }
    QString field(int row, int col) const;
    // The field's Windows-1252 bytes as kept; false for a record kept in UTF-16.
    bool fieldBytes(int row, int col, QByteArrayView& bytes) const;
    // The first n fields at once (missing ones empty); false for a record kept in UTF-16.
    bool leadingFields(int row, int n, QByteArrayView* fields) const;
    // The records as the month-file reader gives them, for whatever works on its rows (an export).
    RecordRows toRecordRows() const;

private:
    struct Line {
        quint32 start = 0;
        quint32 size = 0;
    };
    QByteArrayView lineOf(int row) const
    {
        const Line& l = m_lines[size_t(row)];
        return QByteArrayView(m_data + l.start, l.size);
    }

    QByteArray m_owner;
    const char* m_data = nullptr;
    std::vector<Line> m_lines;
    std::unique_ptr<RecordRows> m_marked; // a file read through its byte-order mark
};

struct LibraryRows::Read {
    LibraryRows rows;
    bool noRecords = false; // text, but not one line that could be a record
};

} // namespace mera
