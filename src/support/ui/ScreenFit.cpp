#include "support/ui/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace mera {

namespace {

const QScreen* screenOf(const QWidget* window)
{
    const QScreen* screen = window->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

// The window system's frame round the window; before the window is first framed, room for a title bar.
QMargins frameOf(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    if (handle && handle->isVisible() && !handle->frameMargins().isNull())
        return handle->frameMargins();
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QMargins(4, title + 4, 4, 4);
}

int clampedStart(int start, int length, int areaStart, int areaLength)
{
    return std::clamp(start, areaStart, std::max(areaStart, areaStart + areaLength - length));
}

void fitAt(QWidget* window, const QSize& wanted, QPoint frameTopLeft)
{
    const QScreen* screen = screenOf(window);
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = frameOf(window);
    const QSize room = available.size().shrunkBy(frame);
    const QSize size = wanted.boundedTo(room).expandedTo(window->minimumSize()).boundedTo(window->maximumSize());
    window->resize(size);
    const QSize outer = size.grownBy(frame);
    window->move(clampedStart(frameTopLeft.x(), outer.width(), available.x(), available.width()),
                 clampedStart(frameTopLeft.y(), outer.height(), available.y(), available.height()));
}

} // namespace

void fitToScreen(QWidget* window, const QSize& wanted)
{
    fitAt(window, wanted, window->pos());
}

void cascadeOverParent(QWidget* dialog, const QSize& wanted)
{
    const QWidget* parent = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    const QScreen* screen = screenOf(dialog);
    if (!parent || !screen) {
        fitToScreen(dialog, wanted);
        return;
    }
    const QMargins frame = frameOf(parent);
    const int step = std::max(frame.top(), 24);
    const QPoint topLeft = parent->pos() + QPoint(0, step);
    // At least as large as the parent, so that the parent's buttons lie under it rather than beside it; no
    // larger than the screen leaves room for below and right of the cascaded corner.
    const QRect available = screen->availableGeometry();
    const QSize below(available.right() + 1 - topLeft.x(), available.bottom() + 1 - topLeft.y());
    const QSize size = wanted.expandedTo(parent->size()).boundedTo(below.shrunkBy(frame));
    fitAt(dialog, size, topLeft);
}

} // namespace mera
