#pragma once

#include <QStyledItemDelegate>

namespace mera {

// Draws the record grid's cells: a little room either side of the text, and the model's row highlight
// and red species text kept on the selected row (the view's own selection colours would hide both).
class RecordGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kPadding = 4; // pixels each side of a cell's text

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace mera
