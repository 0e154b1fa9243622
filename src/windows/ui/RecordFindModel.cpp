#include "windows/ui/RecordFindModel.h"

#include "records/RecordStore.h"
#include "records/ui/RecordTableModel.h"
#include "windows/FieldOrder.h"

namespace mera {

RecordFindModel::RecordFindModel(RecordTableModel* source, QObject* parent)
    : QSortFilterProxyModel(parent)
    , m_records(source)
{
    setSourceModel(source);
}

void RecordFindModel::setFindText(const QString& text)
{
    if (text == m_text)
        return;
    // One reset rather than a signal per run of rows that comes or goes: at 100 000 records a
    // scattered result would otherwise send the view thousands of removals.
    beginResetModel();
    m_text = text;
    endResetModel();
}

bool RecordFindModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (m_text.isEmpty())
        return true;
    const RecordStore& store = *m_records->store();
    for (const int field : RecordTableModel::kFieldOf) {
        if (store.field(sourceRow, field).contains(m_text, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool RecordFindModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const RecordStore& store = *m_records->store();
    const int field = RecordTableModel::kFieldOf[size_t(left.column())];
    return CompareFieldTexts(field, store.field(left.row(), field), store.field(right.row(), field)) < 0;
}

} // namespace mera
