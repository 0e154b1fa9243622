#pragma once

#include "support/ui/FGAutosize.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QStringMatcher>

#include <vector>

namespace mera {

class RecordTableModel;

// The viewer's grid shows the records through this: only the rows that hold the find text in one of the
// eight shown columns (any case), sorted by a column when one is chosen. Rows are never copied: the model
// keeps a bit a record for the texts found lately, a rank a record for the sorted column with the records
// in that order, and the list of source rows it shows. A key typed into the find box at a million records
// neither searches rows already ruled out nor sorts again: the shown rows are read off the sorted order.
// Its cells read as bytes as the records' own do, so that sizing the columns makes no string a cell.
class RecordFindModel : public QAbstractTableModel, public Latin1Cells {
    Q_OBJECT
public:
    explicit RecordFindModel(RecordTableModel* source, QObject* parent = nullptr);

    QString findText() const { return m_text; }
    // Empty text shows every row.
    void setFindText(const QString& text);

    // Column -1 goes back to the file's order. Records that sort alike keep the file's order either way.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The record shown in a row, and the row showing a record (-1 when it is not shown).
    int sourceRow(int row) const { return m_identity ? row : m_rows[size_t(row)]; }
    int rowOfSource(int sourceRow) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

    bool latin1Text(int row, int column, QByteArrayView& text) const override;
    bool latin1Row(int row, QByteArrayView* texts, int columns) const override;

private:
    // A bit a record.
    struct Bits {
        std::vector<quint64> words;
        int rows = 0;
        bool test(int row) const { return (words[size_t(row) >> 6] >> (row & 63)) & 1; }
        void set(int row) { words[size_t(row) >> 6] |= quint64(1) << (row & 63); }
    };
    const Bits& matches();
    // Finds the text in a line without regard to case.
    class Finder {
    public:
        explicit Finder(const QString& text);
        qsizetype indexIn(QStringView line, qsizetype from) const;

    private:
        QString m_text;
        QStringMatcher m_matcher;
        QChar m_lower, m_upper;
        bool m_quick = false;
    };
    // The same for an ASCII text, searched in a record's Windows-1252 bytes without decoding them.
    class ByteFinder {
    public:
        explicit ByteFinder(const QString& text);
        bool usable() const { return m_usable; }
        // Where the text starts in the first size bytes of line at or after from, or -1.
        qsizetype indexIn(const char* line, qsizetype size, qsizetype from) const;
        // Whether the text lies in a shown field of a record's line (as RecordRows::forEachLine gives it).
        bool lineShows(const char* line, const quint32* ends, int fields) const;

    private:
        bool matchesAt(const char* p, qsizetype from, qsizetype to) const;
        QByteArray m_lower;
        // The first and last characters eight times over, and the bit that folds a letter's case.
        quint64 m_first = 0, m_firstFold = 0, m_last = 0, m_lastFold = 0;
        bool m_usable = false;
    };
    // Sets the bits of the rows (of those within, when given) that show the find text.
    void search(Bits& found, const Bits* within) const;
    bool decodedRowShows(int row, const Finder& finder) const;
    void rankRows(int column);
    void orderRows();
    void pickRows();
    void sourceAboutToChange();
    void sourceChanged();
    void forgetRecords();

    RecordTableModel* m_records;
    QString m_text;
    QHash<QString, Bits> m_found; // rows holding each text searched since the records changed
    std::vector<int> m_rank;      // each record's place in the order of the ranked column
    int m_rankCount = 0;          // how many places
    int m_rankedColumn = -1;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    std::vector<int> m_order;              // every record in the sorted order, when sorted
    bool m_identity = true;                // every record in the file's order: m_rows is not needed
    std::vector<int> m_rows;               // the record each row shows
    mutable std::vector<int> m_rowOfSource; // the reverse, made when first asked for
    bool m_resetting = false;
};

} // namespace mera
