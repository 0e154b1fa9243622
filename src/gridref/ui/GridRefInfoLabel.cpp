#include "gridref/ui/GridRefInfoLabel.h"

#include "gridref/GridRefSummary.h"

#include <QLineEdit>

namespace mera {

GridRefInfoLabel::GridRefInfoLabel(QLineEdit* box, QWidget* parent)
    : QLabel(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setTextFormat(Qt::PlainText);
    setForegroundRole(QPalette::PlaceholderText);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    setFont(small);
    connect(box, &QLineEdit::textChanged, this, &GridRefInfoLabel::follow);
    follow(box->text());
}

void GridRefInfoLabel::follow(const QString& text)
{
    setText(gridRefSummary(text));
}

} // namespace mera
