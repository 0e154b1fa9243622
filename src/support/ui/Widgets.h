#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

namespace mera {

// Gives a control its designed name (the name tests find it by) and hands it back.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The designed sizes of windows are in twips, 15 to a device-independent pixel.
constexpr int kTwipsPerPixel = 15;
constexpr int pixels(int twips)
{
    return twips / kTwipsPerPixel;
}

// Moves the window so that its centre is the centre of area.
inline void centreIn(QWidget* window, const QRect& area)
{
    window->move(area.x() + area.width() / 2 - window->width() / 2,
                 area.y() + area.height() / 2 - window->height() / 2);
}

} // namespace mera
