#include "support/ui/ElasticWindow.h"

#include <QEvent>
#include <QWidget>

namespace mera {

ElasticWindow::ElasticWindow(QWidget* window)
    : QObject(window)
    , m_window(window)
{}

void ElasticWindow::Init()
{
    m_start = m_window->size();
    m_window->setMinimumSize(m_start / 2);
    raiseSmallFonts();
    m_window->removeEventFilter(this);
    m_window->installEventFilter(this);
}

bool ElasticWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A font made smaller after Init (a style change, a menu command) is caught at the next resize.
    if (watched == m_window && event->type() == QEvent::Resize)
        raiseSmallFonts();
    return QObject::eventFilter(watched, event);
}

void ElasticWindow::raiseSmallFonts()
{
    QList<QWidget*> widgets = m_window->findChildren<QWidget*>();
    widgets.prepend(m_window);
    for (QWidget* widget : widgets) {
        QFont font = widget->font();
        // A font given in pixels has no point size (-1) and is left as it is.
        if (font.pointSizeF() > 0 && font.pointSizeF() < kMinimumPointSize) {
            font.setPointSizeF(kMinimumPointSize);
            widget->setFont(font);
        }
    }
}

} // namespace mera
