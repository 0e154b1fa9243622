#pragma once

#include "datepicker/CalendarSurface.h"

#include <QColor>
#include <QFrame>
#include <QPointer>

namespace mera {

class clsCalendar;

// The picture box a clsCalendar is drawn in. It paints the calendar's current state whenever the window
// system asks, at 15 twips per device-independent pixel, and passes presses on with their modifier keys.
class CalendarPicture : public QFrame, public CalendarPictureBox {
    Q_OBJECT
public:
    explicit CalendarPicture(QWidget* parent = nullptr);
    ~CalendarPicture() override;

    // Becomes the calendar's picture box; nullptr detaches.
    void setCalendar(clsCalendar* calendar);
    void RefreshPicture() override { update(); }

    // A colour value (0x00BBGGRR, or a system colour with the top bit set) as the palette shows it.
    static QColor toColor(Colour colour, const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The arrow keys move the chosen day within the shown month, as a click on the new day would.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPointer<clsCalendar> m_calendar;
};

} // namespace mera
