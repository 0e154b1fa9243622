#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <array>

namespace mera {

class RecordStore;

// The visible grid: eight of a record's fourteen fields, read straight from the store.
class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Species, Taxon, Site, GridRef, Observer, Date, Number, Comments, ColumnCount };
    // The record field each column shows: Vernacular, Taxon, Site, Gridref, Determiner, Date, Quantity, Comments.
    static constexpr std::array<int, ColumnCount> kFieldOf = {0, 1, 2, 3, 6, 7, 8, 13};

    explicit RecordTableModel(RecordStore* store, QObject* parent = nullptr);

    RecordStore* store() const { return m_store; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

    // The clicked record row is drawn on a blue ground, every other record row on white; -1 for none.
    void setHighlightedRow(int row);
    int highlightedRow() const { return m_highlighted; }

private:
    void onFieldChanged(int row, int field);

    RecordStore* m_store;
    QStringList m_headings;
    int m_highlighted = -1;
};

} // namespace mera
