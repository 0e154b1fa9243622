#include "records/ui/RecordGridDelegate.h"

#include <QPainter>

namespace mera {

void RecordGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~QStyle::State_Selected;
}

void RecordGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The ground fills the whole cell; only the text moves in from the edges.
    const QVariant ground = index.data(Qt::BackgroundRole);
    if (ground.canConvert<QBrush>())
        painter->fillRect(option.rect, ground.value<QBrush>());
    QStyleOptionViewItem inner(option);
    inner.rect.adjust(kPadding, 0, -kPadding, 0);
    QStyledItemDelegate::paint(painter, inner, index);
}

QSize RecordGridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QStyledItemDelegate::sizeHint(option, index) + QSize(2 * kPadding, 0);
}

} // namespace mera
