#include "library/ui/LibraryModels.h"

#include "library/RecordSearch.h"

namespace mera {

void TextTableModel::setTable(TextTable table)
{
    beginResetModel();
    m_table = std::move(table);
    endResetModel();
}

int TextTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_table.rows.size());
}

int TextTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_table.headings.size());
}

QVariant TextTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return m_table.rows[index.row()].value(index.column());
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return m_table.headings.value(section);
}

ResultsModel::ResultsModel(const RecordLibrary* library, QObject* parent)
    : QAbstractTableModel(parent)
    , m_library(library)
    , m_headings(resultHeadings())
{
}

void ResultsModel::setResults(std::vector<RecordRef> refs)
{
    beginResetModel();
    m_refs = std::move(refs);
    if (m_sortColumn >= 0)
        sortResults(*m_library, m_refs, m_sortColumn, m_sortOrder);
    endResetModel();
}

TextTable ResultsModel::toTable() const
{
    TextTable table;
    table.headings = m_headings;
    table.rows.reserve(qsizetype(m_refs.size()));
    for (RecordRef ref : m_refs)
        table.rows.append(resultRow(*m_library, ref));
    return table;
}

int ResultsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_refs.size());
}

int ResultsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kResultColumns;
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return resultCell(*m_library, m_refs[size_t(index.row())], index.column());
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return m_headings.value(section);
}

void ResultsModel::sort(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    if (column < 0)
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    sortResults(*m_library, m_refs, column, order);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace mera
