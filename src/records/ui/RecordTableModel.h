#pragma once

#include "records/RecordStore.h"
#include "records/ShownColumns.h"
#include "support/ui/FGAutosize.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

#include <array>

namespace mera {

// The visible grid: eight of a record's fourteen fields, read straight from the store.
class RecordTableModel : public QAbstractTableModel, public Latin1Cells {
    Q_OBJECT
public:
    enum Column { Species, Taxon, Site, GridRef, Observer, Date, Number, Comments, ColumnCount };
    using ShownColumn = mera::ShownColumn;
    // The one list of what the visible grid shows (records/ShownColumns.h).
    static constexpr const std::array<ShownColumn, ColumnCount>& kShown = kShownColumns;
    // The eight headings, in column order.
    static QStringList headings();

    explicit RecordTableModel(RecordStore* store, QObject* parent = nullptr);

    RecordStore* store() const { return m_store; }

    // The shown field's bytes as the store keeps them, for sizing the columns of a large grid.
    bool latin1Text(int row, int column, QByteArrayView& text) const override;
    bool latin1Row(int row, QByteArrayView* texts, int columns) const override;
    QMetaObject::Connection connectTextAboutToChange(QObject* receiver,
                                                     std::function<void(int row, int column)> f) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

    // The clicked record row is drawn on a blue ground, every other record row on white; -1 for none.
    void setHighlightedRow(int row);
    int highlightedRow() const { return m_highlighted; }

Q_SIGNALS:
    // A shown cell's text is about to change (dataChanged follows).
    void cellTextAboutToChange(int row, int column);

private:
    void onFieldChanged(int row, int field);

    QPointer<RecordStore> m_store;
    QStringList m_headings;
    int m_highlighted = -1;
};

} // namespace mera
