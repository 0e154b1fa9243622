#include "support/ui/ElasticWindow.h"

#include "support/ElasticLimits.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>

namespace mera {

static_assert(ElasticWindow::kMinimumPointSize == kMinFontPoints);

ElasticWindow::ElasticWindow(QObject* parent)
    : QObject(parent)
{}

void ElasticWindow::Init(QWidget* frm, int)
{
    if (m_frm && m_frm != frm)
        m_frm->removeEventFilter(this);
    m_frm = frm;
    m_start = frm->size();
    m_bFirstResize = true;
    frm->removeEventFilter(this);
    frm->installEventFilter(this);
    holdMinimum();
}

void ElasticWindow::FormResize(QWidget* frm)
{
    if (!frm || frm != m_frm)
        return;
    if (m_bFirstResize) {
        m_bFirstResize = false;
        return;
    }
    // The minimum size already refuses most smaller sizes; this catches a window sized past it.
    const QSize half = halfSizeMinimum(m_start);
    if (frm->width() < half.width() || frm->height() < half.height())
        frm->resize(frm->size().expandedTo(half));
    raiseSmallFonts();
}

void ElasticWindow::holdMinimum()
{
    if (!m_frm)
        return;
    // An explicit minimum replaces the one the layout would set, so the layout's own is kept in it.
    QSize minimum = halfSizeMinimum(m_start);
    if (QLayout* layout = m_frm->layout())
        minimum = minimum.expandedTo(layout->totalMinimumSize());
    m_frm->setMinimumSize(minimum);
}

void ElasticWindow::raiseSmallFonts()
{
    if (!m_frm)
        return;
    QList<QWidget*> widgets = m_frm->findChildren<QWidget*>();
    widgets.prepend(m_frm);
    for (QWidget* widget : widgets) {
        QFont font = widget->font();
        const qreal points = font.pointSizeF();
        // A font given in pixels has no point size (-1) and is left as it is.
        const qreal floored = floorFontPoints(points);
        if (floored != points) {
            font.setPointSizeF(floored);
            widget->setFont(font);
        }
    }
}

bool ElasticWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Fonts and contents change what the layout needs; follow it.
    if (watched == m_frm && event->type() == QEvent::LayoutRequest)
        holdMinimum();
    return QObject::eventFilter(watched, event);
}

} // namespace mera
