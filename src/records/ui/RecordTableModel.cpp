#include "records/ui/RecordTableModel.h"

#include "records/RecordStore.h"

#include <QBrush>
#include <QColor>

#include <utility>

namespace mera {

RecordTableModel::RecordTableModel(RecordStore* store, QObject* parent)
    : QAbstractTableModel(parent)
    , m_store(store)
    , m_headings(headings())
{
    connect(store, &RecordStore::recordsAboutToBeInserted, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(store, &RecordStore::recordsInserted, this, [this] { endInsertRows(); });
    connect(store, &RecordStore::recordsAboutToBeRemoved, this, [this](int first, int last) {
        if (m_highlighted >= first)
            m_highlighted = m_highlighted > last ? m_highlighted - (last - first + 1) : -1;
        beginRemoveRows({}, first, last);
    });
    connect(store, &RecordStore::recordsRemoved, this, [this] { endRemoveRows(); });
    connect(store, &RecordStore::aboutToBeReset, this, [this] {
        m_highlighted = -1;
        beginResetModel();
    });
    connect(store, &RecordStore::wasReset, this, [this] { endResetModel(); });
    connect(store, &RecordStore::fieldAboutToChange, this, [this](int row, int field) {
        for (int col = 0; col < ColumnCount; ++col) {
            if (int(kShown[size_t(col)].field) == field)
                Q_EMIT cellTextAboutToChange(row, col);
        }
    });
    connect(store, &RecordStore::fieldChanged, this, &RecordTableModel::onFieldChanged);
    // A window may drop its store before its views: from then on the model is empty, not dangling.
    connect(store, &QObject::destroyed, this, [this] {
        m_highlighted = -1;
        beginResetModel();
        endResetModel();
    });
}

QStringList RecordTableModel::headings()
{
    QStringList list;
    for (const ShownColumn& column : kShown)
        list << QString::fromLatin1(column.heading);
    return list;
}

int RecordTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_store ? 0 : m_store->count();
}

int RecordTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

bool RecordTableModel::latin1Text(int row, int column, QByteArrayView& text) const
{
    if (!m_store || row < 0 || row >= m_store->count() || column < 0 || column >= ColumnCount)
        return false;
    return m_store->rows().fieldBytes(row, int(kShown[size_t(column)].field), text);
}

bool RecordTableModel::latin1Row(int row, QByteArrayView* texts, int columns) const
{
    std::array<QByteArrayView, RecordRows::kFields> fields;
    if (!m_store || row < 0 || row >= m_store->count() || columns > ColumnCount ||
        !m_store->rows().fieldBytes(row, fields))
        return false;
    for (int column = 0; column < columns; ++column)
        texts[column] = fields[size_t(kShown[size_t(column)].field)];
    return true;
}

QMetaObject::Connection RecordTableModel::connectTextAboutToChange(QObject* receiver,
                                                                   std::function<void(int row, int column)> f) const
{
    return connect(this, &RecordTableModel::cellTextAboutToChange, receiver, std::move(f));
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const
{
    if (!m_store || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_store->field(index.row(), kShown[size_t(index.column())].field);
    case Qt::TextAlignmentRole:
        if (index.column() == Number)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    case Qt::ForegroundRole:
        if (index.column() == Species && m_store->isRare(index.row()))
            return QBrush(QColor(255, 0, 0));
        return {};
    case Qt::BackgroundRole:
        if (m_highlighted < 0)
            return {};
        return QBrush(index.row() == m_highlighted ? QColor(128, 128, 255) : QColor(Qt::white));
    default:
        return {};
    }
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return m_headings.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool RecordTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    m_headings[section] = value.toString();
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

void RecordTableModel::setHighlightedRow(int row)
{
    if (row < 0 || row >= rowCount())
        row = -1;
    const int old = std::exchange(m_highlighted, row);
    if (old == row)
        return;
    const auto repaint = [this](int first, int last) {
        Q_EMIT dataChanged(index(first, 0), index(last, ColumnCount - 1), {Qt::BackgroundRole});
    };
    // Between no highlight and one, every row's ground changes; otherwise only the two rows'.
    if (old < 0 || row < 0) {
        repaint(0, rowCount() - 1);
    } else {
        repaint(old, old);
        repaint(row, row);
    }
}

void RecordTableModel::onFieldChanged(int row, int field)
{
    for (int col = 0; col < ColumnCount; ++col) {
        if (int(kShown[size_t(col)].field) == field)
            Q_EMIT dataChanged(index(row, col), index(row, col), {Qt::DisplayRole});
    }
}

} // namespace mera
