#pragma once

#include "datepicker/clsDayInfo.h"

#include <QString>

namespace mera {

// What the calendar draws on, in twips from the top left of the picture box's inside.
// The window implements it with QPainter; tests record the calls.
class CalendarSurface {
public:
    virtual ~CalendarSurface() = default;
    virtual int Width() const = 0; // outer width of the picture box, border included
    // A line that stops short of its end point.
    virtual void Line(int x1, int y1, int x2, int y2, Colour colour) = 0;
    // A box whose edges include both corners.
    virtual void Box(int x1, int y1, int x2, int y2, Colour colour, bool filled) = 0;
    virtual double TextWidth(const QString& text, bool bold) const = 0;
    virtual double TextHeight(const QString& text, bool bold) const = 0;
    // Text with its top left at (x, y).
    virtual void Print(int x, int y, const QString& text, Colour colour, bool bold) = 0;
};

// The picture box as the calendar holds it.
class CalendarPictureBox {
public:
    virtual ~CalendarPictureBox() = default;
    // Draw the calendar again from its current state.
    virtual void RefreshPicture() = 0;
};

} // namespace mera
