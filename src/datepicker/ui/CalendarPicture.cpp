#include "datepicker/ui/CalendarPicture.h"

#include "datepicker/clsCalendar.h"
#include "support/Clock.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mera {

namespace {

constexpr double kTwips = clsCalendar::kTwipsPerPixel;

// Twips to the pixel they fall in; boxes cover both corner pixels, lines stop short of the end pixel.
double pixel(int twips)
{
    return std::floor(twips / kTwips);
}

class PainterSurface : public CalendarSurface {
public:
    PainterSurface(QPainter& painter, int outerWidthPixels, const QFont& font, const QPalette& palette)
        : m_painter(painter)
        , m_width(outerWidthPixels * clsCalendar::kTwipsPerPixel)
        , m_normal(font)
        , m_bold(font)
        , m_palette(palette)
    {
        m_bold.setBold(true);
    }

    int Width() const override { return m_width; }

    void Line(int x1, int y1, int x2, int y2, Colour colour) override
    {
        const double l = pixel(x1), t = pixel(y1), r = pixel(x2), b = pixel(y2);
        const QColor c = CalendarPicture::toColor(colour, m_palette);
        if (t == b)
            m_painter.fillRect(QRectF(std::min(l, r + 1), t, std::abs(r - l), 1), c);
        else if (l == r)
            m_painter.fillRect(QRectF(l, std::min(t, b + 1), 1, std::abs(b - t)), c);
        else {
            m_painter.setPen(c);
            m_painter.drawLine(QPointF(l + 0.5, t + 0.5), QPointF(r + 0.5, b + 0.5));
        }
    }

    void Box(int x1, int y1, int x2, int y2, Colour colour, bool filled) override
    {
        const double l = std::min(pixel(x1), pixel(x2)), r = std::max(pixel(x1), pixel(x2));
        const double t = std::min(pixel(y1), pixel(y2)), b = std::max(pixel(y1), pixel(y2));
        const QColor c = CalendarPicture::toColor(colour, m_palette);
        const double w = r - l + 1, h = b - t + 1;
        if (filled) {
            m_painter.fillRect(QRectF(l, t, w, h), c);
            return;
        }
        // Strips rather than a pen, so the frame stays one pixel and sharp at any scale.
        m_painter.fillRect(QRectF(l, t, w, 1), c);
        m_painter.fillRect(QRectF(l, b, w, 1), c);
        m_painter.fillRect(QRectF(l, t, 1, h), c);
        m_painter.fillRect(QRectF(r, t, 1, h), c);
    }

    double TextWidth(const QString& text, bool bold) const override
    {
        return QFontMetricsF(bold ? m_bold : m_normal).horizontalAdvance(text) * kTwips;
    }

    double TextHeight(const QString&, bool bold) const override
    {
        return QFontMetricsF(bold ? m_bold : m_normal).height() * kTwips;
    }

    void Print(int x, int y, const QString& text, Colour colour, bool bold) override
    {
        if (text.isEmpty())
            return;
        const QFont& font = bold ? m_bold : m_normal;
        m_painter.setFont(font);
        m_painter.setPen(CalendarPicture::toColor(colour, m_palette));
        m_painter.drawText(QPointF(x / kTwips, y / kTwips + QFontMetricsF(font).ascent()), text);
    }

private:
    QPainter& m_painter;
    int m_width;
    QFont m_normal;
    QFont m_bold;
    QPalette m_palette;
};

} // namespace

CalendarPicture::CalendarPicture(QWidget* parent)
    : QFrame(parent)
{
    // A sunken two-pixel border like the picture boxes of the other windows.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFocusPolicy(Qt::StrongFocus);
}

CalendarPicture::~CalendarPicture()
{
    setCalendar(nullptr);
}

void CalendarPicture::setCalendar(clsCalendar* calendar)
{
    if (m_calendar && m_calendar->PictureBox() == this)
        m_calendar->setPictureBox(nullptr);
    m_calendar = calendar;
    if (calendar)
        calendar->setPictureBox(this);
    update();
}

QColor CalendarPicture::toColor(Colour colour, const QPalette& palette)
{
    if (colour & 0x80000000u) {
        // Only the button face is used; other system colours fall back to the window colour.
        return (colour & 0xFFu) == (kButtonFace & 0xFFu) ? palette.color(QPalette::Button)
                                                         : palette.color(QPalette::Window);
    }
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

void CalendarPicture::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect inside = contentsRect();
    painter.fillRect(inside, Qt::white);
    if (m_calendar) {
        painter.save();
        painter.setClipRect(inside);
        painter.translate(inside.topLeft());
        PainterSurface surface(painter, width(), font(), palette());
        m_calendar->Draw(surface);
        painter.restore();
    }
    if (hasFocus()) {
        // Where the keys act: a dotted line just inside the border.
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = inside.adjusted(1, 1, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    painter.end();
    QFrame::paintEvent(event);
}

void CalendarPicture::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    update();
}

void CalendarPicture::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    update();
}

void CalendarPicture::keyPressEvent(QKeyEvent* event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -7;
        break;
    case Qt::Key_Down:
        step = 7;
        break;
    default:
        QFrame::keyPressEvent(event);
        return;
    }
    if (!m_calendar)
        return;
    // From the chosen day, else today when it is shown, else the first of the month.
    const QDate first = m_calendar->FirstDay();
    QDate from = first;
    if (m_calendar->SelectedDays().Count() > 0)
        from = m_calendar->SelectedDays().Item(1)->DateTime().date();
    else if (const QDate today = Clock::today(); today.month() == first.month() && today.year() == first.year())
        from = today;
    const int day = std::clamp(from.day() + (m_calendar->SelectedDays().Count() > 0 ? step : 0), 1,
                               m_calendar->DaysInMonth());
    const QRect cell = m_calendar->CellRect(m_calendar->FirstDayOffset() + day - 1);
    m_calendar->MouseDown(Qt::LeftButton, Qt::NoModifier, cell.center().x(), cell.center().y());
}

void CalendarPicture::mousePressEvent(QMouseEvent* event)
{
    if (!m_calendar)
        return;
    const QPointF at = event->position() - contentsRect().topLeft();
    m_calendar->MouseDown(event->button(), event->modifiers(), at.x() * kTwips, at.y() * kTwips);
}

} // namespace mera
