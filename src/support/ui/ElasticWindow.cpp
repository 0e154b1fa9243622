#include "support/ui/ElasticWindow.h"

#include "support/ElasticLimits.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>

namespace mera {

namespace {
void floorFont(QWidget* widget)
{
    QFont font = widget->font();
    const qreal points = font.pointSizeF();
    const qreal floored = FloorFontPoints(points);
    if (floored != points) {
        font.setPointSizeF(floored);
        widget->setFont(font);
    }
}
} // namespace

ElasticWindow::ElasticWindow(QObject* parent)
    : QObject(parent)
{}

void ElasticWindow::Init(QWidget* frm, int)
{
    if (m_frm && m_frm != frm)
        m_frm->removeEventFilter(this);
    m_frm = frm;
    m_recorded = frm->size();
    m_bFirstResize = true;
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
    const QSize half = HalfSizeMinimum(m_recorded);
    if (frm->width() < half.width() || frm->height() < half.height())
        frm->resize(frm->size().expandedTo(half));
    floorFont(frm);
    for (QWidget* child : frm->findChildren<QWidget*>())
        floorFont(child);
}

void ElasticWindow::holdMinimum()
{
    if (!m_frm)
        return;
    // An explicit minimum replaces the one the layout would set, so the layout's own is kept in it.
    QSize minimum = HalfSizeMinimum(m_recorded);
    if (QLayout* layout = m_frm->layout())
        minimum = minimum.expandedTo(layout->totalMinimumSize());
    m_frm->setMinimumSize(minimum);
}

bool ElasticWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Fonts and contents change what the layout needs; follow it.
    if (watched == m_frm && event->type() == QEvent::LayoutRequest)
        holdMinimum();
    return QObject::eventFilter(watched, event);
}

} // namespace mera
