#pragma once

#include "records/BlockList.h"
#include "records/RecordKey.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace mera {

// The fourteen fields of a record, in the order of the month file's columns.
enum class RecordField {
    Vernacular,
    Taxon,
    Site,
    Gridref,
    VC,
    Recorder,
    Determiner,
    Date,
    Quantity,
    Method,
    Sex,
    Stage,
    Status,
    Comments,
};

// A list of records, each fourteen text fields as the month file holds them. A plain value: a file is
// read into one of these off to the side and handed to the store whole, so a failed read changes nothing.
class RecordRows {
public:
    // Tabs, CRs and LFs become a blank: a field is one line of the file and holds no separator.
    static QString cleanField(QString text);

    static constexpr int kFields = 14;

    RecordRows() = default;
    RecordRows(const RecordRows& other);
    RecordRows(RecordRows&& other) noexcept;
    RecordRows& operator=(RecordRows other) noexcept;
    ~RecordRows();

    int count() const { return m_rows.size(); }
    QString field(int row, int col) const;
    QString line(int row) const; // the fields joined by tabs
    // The record's line as it is kept: fields past the fourteenth, and a short line, as they came.
    QString keptLine(int row) const;
    bool isRare(int row) const { return at(row)->rare; }

    // Tabs, CRs and LFs inside a field become a blank; missing fields are empty, extra ones dropped.
    void append(const QStringList& fields, bool rare);
    // The fields as append stores them: fourteen, cleaned.
    static QStringList cleaned(const QStringList& fields);
    // One line of a month file, in Windows-1252, split at every CR and LF and without its line break. Red
    // when field 1 holds "(R)".
    // The line is kept as it came, fields past the fourteenth and a short line included, so that a save
    // writes it back byte for byte unless it is edited; missing fields read as empty.
    void appendFileLine(QByteArrayView line);
    // The bytes of a month file whose lines follow: a line appended that lies within them refers to them
    // instead of being copied, and they are kept as long as the rows are.
    void keepFileBytes(const QByteArray& bytes) { m_buffers.push_back(bytes); }
    // The same for a line of a file that was not in Windows-1252 (read through its byte-order mark).
    void appendTextLine(const QString& line);
    void setField(int row, int col, const QString& text);
    // A line as keptLine gave it, put back whole.
    void insertLineAt(int row, const QString& line, bool rare);
    void removeAt(int row);
    void clear();
    void reserve(int n);

    // Appends the record's line in Windows-1252 with fields joined by separator.
    void appendEncodedLine(int row, QChar separator, QByteArray& out) const;
    // How many rows from row on (before end) still stand in a file's bytes as they came, one after the other
    // with a CR LF between each two: those bytes (run) are their lines joined by CR LF, as a save writes them.
    // 0 when the row is not kept in a file's bytes.
    int fileRun(int row, int end, QByteArrayView& run) const;
    // The field's Windows-1252 bytes as kept, without decoding; false for a record kept in UTF-16.
    bool fieldBytes(int row, int col, QByteArrayView& bytes) const;
    // The same for all fourteen fields of the row at once.
    bool fieldBytes(int row, std::array<QByteArrayView, kFields>& fields) const;
    // Calls f(row, line, ends, fields) for the rows [first, last) in order: line the record's Windows-1252
    // bytes as kept (nullptr for a record kept in UTF-16), ends where each of its first `fields` fields ends
    // in it. Reads only, so several threads may call it at once.
    template <typename F> void forEachLine(int first, int last, F f) const
    {
        m_rows.forEach(first, last, [&](int row, const Row* r) {
            f(row, r->wide ? nullptr : r->data.constData(), r->ends.data(), int(r->fields));
        });
    }
    // The record's line with case folded away, hashed (foldedKey); worked out once and kept with the row.
    quint64 foldedKey(int row) const;
    // Where the first n fields of a Windows-1252 line end (a tab, or the line's end): how many it holds, at
    // most n.
    static int fieldEnds(const char* line, qsizetype size, int n, quint32* ends);

private:
    // Most lines hold only characters Windows-1252 has: those keep the file's bytes (a byte a character,
    // and saving copies them unchanged). Lines with other characters keep their UTF-16 so that nothing
    // is lost before the save converts them.
    struct Row {
        QByteArray data;                     // Windows-1252 bytes, or UTF-16 code units when wide
        std::array<quint32, kFields> ends{}; // character position where each of the fourteen fields ends
        mutable quint64 key = 0;             // foldedKey, once keyed
        quint8 fields = 0;                   // how many of the fourteen the line holds
        bool wide = false;
        bool rare = false;
        mutable bool keyed = false;
        bool pooled = false; // lives in m_blocks rather than on its own
    };
    void push(Row&& row);
    void pushPooled(Row&& row);
    Row* at(int row) const { return m_rows.at(row); }
    static Row makeRow(const QString& line, bool rare);
    template <typename Char> static void findFields(Row& row, const Char* begin, qsizetype size);
    static QString decode(const Row& row, qsizetype from, qsizetype length);
    static qsizetype charCount(const Row& row) { return row.wide ? row.data.size() / 2 : row.data.size(); }

    // The rows in order, by pointer, so that removing or putting back one record in a large set moves
    // pointers, not records, and few of those. A file's rows live together in blocks (one for a whole file)
    // and refer to the file's bytes; rows added or put back later are allocated on their own.
    BlockList<Row> m_rows;
    std::vector<std::vector<Row>> m_blocks; // never grown past their capacity, so rows stay where they are
    std::vector<QByteArray> m_buffers;
    size_t m_blockSize = 0;
};

// The records in memory, with the header row the file starts with. The visible grid's model follows it
// through the signals; row numbers count records only (0 is the first record, the header is apart).
class RecordStore : public QObject {
    Q_OBJECT
public:
    static constexpr int kFields = RecordRows::kFields;

    explicit RecordStore(QObject* parent = nullptr);

    // The number of records (the main window's RecordCount).
    int count() const { return m_rows.count(); }
    QString field(int row, int col) const { return m_rows.field(row, col); }
    QString field(int row, RecordField f) const { return m_rows.field(row, int(f)); }
    QString line(int row) const { return m_rows.line(row); }
    QStringList fields(int row) const { return line(row).split(u'\t'); }
    bool isRare(int row) const { return m_rows.isRare(row); }
    const RecordRows& rows() const { return m_rows; }

    QStringList header() const { return m_header; }
    // "^Vernacular|^Taxon|...": "|" separates the heads; a leading "^" (or "<", ">") only aligns.
    void applyHeaderFormat(const QString& format);
    static QString defaultHeaderFormat();
    // The fourteen headings of that format, as a month file's first line holds them.
    static QStringList defaultHeader();

    void append(const QStringList& fields, bool rare);
    // A record put back at its old place (undoing a deletion), its line as keptLine gave it: it goes back
    // to the file exactly as it was.
    void insertRecordLine(int row, const QString& line, bool rare);
    QString keptLine(int row) const { return m_rows.keptLine(row); }
    void setField(int row, int col, const QString& text);
    void removeAt(int row);
    void clear(); // the header stays
    void replaceRecords(RecordRows rows);

    // The set's duplicate test: true when a record held equals the new one field by field, ignoring case,
    // the new one compared in the cleaned form in which append would store it.
    bool RecordExists(const QStringList& fields) const;
    // The same test for an edit of a held record: would the row, given these fields, equal another record?
    bool recordExistsBesides(int row, const QStringList& fields) const;

Q_SIGNALS:
    void recordsAboutToBeInserted(int first, int last);
    void recordsInserted(int first, int last);
    void recordsAboutToBeRemoved(int first, int last);
    void recordsRemoved(int first, int last);
    void aboutToBeReset();
    void wasReset();
    void fieldAboutToChange(int row, int col);
    void fieldChanged(int row, int col);
    void headerChanged();

private:
    void addKey(int row);
    void dropKey(int row);
    void indexAll() const;
    // True when a record other than row skip (-1: none) equals these fields, ignoring case.
    bool matchesOtherThan(int skip, const QStringList& fields) const;

    RecordRows m_rows;
    QStringList m_header;
    // The duplicate index: how many records have each folded key (each row keeps its own key). Eight bytes
    // a record plus the table, instead of a folded copy of every record.
    mutable KeyCounts m_keyCounts;
    mutable bool m_indexed = true; // an empty set's index is empty
};

} // namespace mera
