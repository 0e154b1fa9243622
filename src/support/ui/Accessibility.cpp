#include "support/ui/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QWidget>

namespace mera {

namespace {

QString withoutAccessKeys(QString text)
{
    // "&&" shows as one "&"; a single "&" marks the access key and is not read out.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text.simplified();
}

// A list box named after its label. Qt's own interface for list boxes on this platform gives the shown
// entry as the name too (the label only as a relation), so a screen reader says "March" for the month box.
class NamedComboBox : public QAccessibleWidget {
public:
    explicit NamedComboBox(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {}
    QString text(QAccessible::Text t) const override
    {
        const auto* box = static_cast<const QComboBox*>(widget());
        if (t == QAccessible::Value)
            return box->currentText();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* namedInterface(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    // What the default would announce as a filler: a bare QWidget subclass that is a window.
    if (widget->isWindow() && widget->metaObject()->superClass() == &QWidget::staticMetaObject)
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (auto* box = qobject_cast<QComboBox*>(widget); box && !box->accessibleName().isEmpty())
        return new NamedComboBox(box);
    return nullptr;
}

void installNamedInterfaces()
{
    static const bool installed = [] {
        QAccessible::installFactory(namedInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

void nameControlsFromLabels(QWidget* window)
{
    installNamedInterfaces();
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        const auto* label = qobject_cast<QLabel*>(widget);
        if (label && label->buddy() && label->buddy()->accessibleName().isEmpty())
            label->buddy()->setAccessibleName(withoutAccessKeys(label->text()));
    }
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        if (!widget->toolTip().isEmpty() && widget->accessibleDescription().isEmpty())
            widget->setAccessibleDescription(widget->toolTip());
    }
}

void announceAsWindow()
{
    installNamedInterfaces();
}

} // namespace mera
