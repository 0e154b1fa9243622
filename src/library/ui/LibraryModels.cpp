#include "library/ui/LibraryModels.h"

#include "library/RecordSearch.h"

#include <algorithm>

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
    m_every = false;
    m_fileStarts.clear();
    m_refs = std::move(refs);
    if (m_sortColumn >= 0)
        sortResults(*m_library, m_refs, m_sortColumn, m_sortOrder);
    endResetModel();
}

namespace {
std::vector<RecordRef> everyRecord(const RecordLibrary& library)
{
    std::vector<RecordRef> refs;
    refs.reserve(size_t(library.recordCount()));
    library.forEachRecord([&refs](RecordRef ref, const RecordLibrary::Entry&) { refs.push_back(ref); });
    return refs;
}
} // namespace

void ResultsModel::setEveryRecord()
{
    if (m_sortColumn >= 0) {
        setResults(everyRecord(*m_library));
        return;
    }
    beginResetModel();
    m_refs = {};
    m_every = true;
    m_fileStarts.assign(1, 0);
    for (const auto& file : m_library->files())
        m_fileStarts.push_back(m_fileStarts.back() + int(file->entries.size()));
    endResetModel();
}

const std::vector<RecordRef>& ResultsModel::results() const
{
    if (m_every && m_refs.empty())
        m_refs = everyRecord(*m_library);
    return m_refs;
}

RecordRef ResultsModel::refAt(int row) const
{
    if (!m_every)
        return m_refs[size_t(row)];
    // The last file whose first row is not past this one (files without records are stepped over).
    const auto file = std::upper_bound(m_fileStarts.begin(), m_fileStarts.end(), row) - m_fileStarts.begin() - 1;
    return {int(file), row - m_fileStarts[size_t(file)]};
}

TextTable ResultsModel::toTable() const
{
    TextTable table;
    table.headings = m_headings;
    table.rows.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        table.rows.append(resultRow(*m_library, refAt(row)));
    return table;
}

int ResultsModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_every ? m_fileStarts.back() : int(m_refs.size());
}

int ResultsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kResultColumns;
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return resultCell(*m_library, refAt(index.row()), index.column());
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
    results();
    m_every = false;
    sortResults(*m_library, m_refs, column, order);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace mera
