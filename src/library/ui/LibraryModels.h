#pragma once

#include "library/RecordLibrary.h"
#include "library/SpeciesLists.h"

#include <QAbstractTableModel>

#include <vector>

namespace mera {

// A list as the window shows it: rows of text under their headings.
class TextTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setTable(TextTable table);
    const TextTable& table() const { return m_table; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    TextTable m_table;
};

// Records of the library (a search, a species' records): the eight shown columns and the file, read from
// the library as they are drawn; sorted by any column.
class ResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultsModel(const RecordLibrary* library, QObject* parent = nullptr);
    void setResults(std::vector<RecordRef> refs);
    // Every record of the library in file order (what an empty search finds), listed one by one only when
    // sorted or asked for.
    void setEveryRecord();
    const std::vector<RecordRef>& results() const;
    RecordRef refAt(int row) const;
    // The rows as text, for copying and saving.
    TextTable toTable() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    const RecordLibrary* m_library;
    mutable std::vector<RecordRef> m_refs;
    mutable bool m_every = false;
    std::vector<int> m_fileStarts; // every record: the first row of each file, and the count at the end
    QStringList m_headings;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace mera
