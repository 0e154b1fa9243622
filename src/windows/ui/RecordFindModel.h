#pragma once

#include "support/ui/FGAutosize.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSortFilterProxyModel>
#include <QStringMatcher>

#include <vector>

namespace mera {

class RecordTableModel;

// The viewer's grid shows the records through this: only the rows that hold the find text in one of the
// eight shown columns (any case), sorted by a column when one is chosen. Rows are never copied: the model
// keeps a bit a record for the texts found lately and a rank a record for the sorted column, so that a key
// typed into the find box at 100 000 records neither searches rows already ruled out nor compares texts
// again.
// Its cells read as bytes as the records' own do, so that sizing the columns makes no string a cell.
class RecordFindModel : public QSortFilterProxyModel, public Latin1Cells {
    Q_OBJECT
public:
    explicit RecordFindModel(RecordTableModel* source, QObject* parent = nullptr);

    QString findText() const { return m_text; }
    // Empty text shows every row.
    void setFindText(const QString& text);

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    bool latin1Text(int row, int column, QByteArrayView& text) const override;
    bool latin1Row(int row, QByteArrayView* texts, int columns) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    using Bits = std::vector<bool>;
    const Bits& matches() const;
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
        qsizetype size() const { return m_lower.size(); }
        // Where the text starts in line at or after from, or -1.
        qsizetype indexIn(QByteArrayView line, qsizetype from) const;

    private:
        static char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }
        QByteArray m_lower;
        char m_first = 0, m_firstUpper = 0;
        bool m_usable = false;
    };
    bool rowShows(int row, const Finder& finder, const ByteFinder& bytes) const;
    void rankRows(int column) const;
    void forgetRecords();

    RecordTableModel* m_records;
    QString m_text;
    mutable QHash<QString, Bits> m_found; // rows holding each text searched since the records changed
    mutable const Bits* m_shown = nullptr; // m_found's entry for m_text, once known
    mutable std::vector<int> m_rank;      // each record's place in the order of the ranked column
    mutable int m_rankedColumn = -1;
};

} // namespace mera
