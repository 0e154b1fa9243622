/*
 * Implements the one-month calendar. The constructor fixes the layout in twips and builds one day
 * record per day of today's month; changing month or year rebuilds those records and empties the
 * selection. A press becomes a grid position through CellFromPoint, then a date through the
 * first-day offset. The modifier keys then choose SelectDay, UnSelectDay or SelectRange before the
 * picture box is asked to redraw. Draw reads the records and paints the caption, the weekday
 * letters and 42 cells through a CalendarSurface.
 */
#include "datepicker/clsCalendar.h"

#include "support/Clock.h"

#include <algorithm>
#include <cmath>

namespace mera {

clsCalendar::clsCalendar(QObject* parent)
    : QObject(parent)
    , m_SelectedDays(std::make_shared<clsDayInfoCol>())
{
    // Cells are 300 by 225 twips. The grid starts 585 twips down, which puts the weekday row
    // (WeekdayRowTop) at 585 - 225 - 60 = 300, below the 240-twip caption band.
    m_iCellWidth = 20 * kTwipsPerPixel;
    m_iCellHeight = 15 * kTwipsPerPixel;
    m_iGridLeft = 150;
    m_iGridTop = m_iCellHeight + 360;
    m_MonthDataCol = std::make_shared<clsDayInfoCol>();
    const QDate today = Clock::today();
    m_iShownMonth = today.month();
    m_iShownYear = today.year();
    RefreshMonthData();
}

bool clsCalendar::setShownMonth(int iNewValue)
{
    if (iNewValue < 1 || iNewValue > 12)
        return false;
    m_iShownMonth = iNewValue;
    RefreshMonthData();
    return true;
}

bool clsCalendar::setShownYear(int iNewValue)
{
    if (iNewValue < 100 || iNewValue > 9999)
        return false;
    m_iShownYear = iNewValue;
    RefreshMonthData();
    return true;
}

void clsCalendar::setMonthDataCol(std::shared_ptr<clsDayInfoCol> vNewValue)
{
    if (vNewValue)
        m_MonthDataCol = std::move(vNewValue);
}

void clsCalendar::setSelectedDays(std::shared_ptr<clsDayInfoCol> oNewValue)
{
    if (oNewValue)
        m_SelectedDays = std::move(oNewValue);
}

void clsCalendar::RefreshMonthData()
{
    const QDate first = FirstDay();
    const int n = DaysInMonth();
    // Both collections start fresh, so every earlier colour and selection is lost; each record
    // returns to black on white with a white frame.
    m_MonthDataCol->Clear();
    m_SelectedDays->Clear();
    for (int i = 0; i < n; ++i)
        m_MonthDataCol->Add(first.addDays(i).startOfDay(), false, kWhite, kBlack, kWhite, false);
}

bool clsCalendar::SelectDay(const QDateTime& dtDate)
{
    const QDate day = dtDate.date();
    if (day.month() != m_iShownMonth || day.year() != m_iShownYear)
        return false;
    const QString key = FormatKey(dtDate);
    const DayInfoRef record = m_MonthDataCol->Item(key);
    if (!record)
        return false;
    record->setSelected(true);
    // The Exists check keeps a day from being listed twice; the selection stores the time of day
    // it was given, not midnight.
    if (!m_SelectedDays->Exists(key))
        m_SelectedDays->Add(dtDate, false, kWhite, kBlack, kWhite, false);
    return true;
}

bool clsCalendar::UnSelectDay(const QDateTime& dtDate)
{
    // There is no month check here: a day outside the shown month has no record under its key, so
    // the lookup fails and false comes back.
    const QString key = FormatKey(dtDate);
    const DayInfoRef record = m_MonthDataCol->Item(key);
    if (!record)
        return false;
    record->setSelected(false);
    m_SelectedDays->Remove(key);
    return true;
}

QRect clsCalendar::CellRect(int iPos, int rowTop) const
{
    // Example: position 9 is column 2, row 1, so x = 150 + 2 * 360 = 870 and y = rowTop + 285.
    return QRect(m_iGridLeft + (iPos % 7) * (m_iCellWidth + kCellGap), rowTop + (iPos / 7) * (m_iCellHeight + kCellGap),
                 m_iCellWidth, m_iCellHeight);
}

int clsCalendar::CellFromPoint(double X, double Y) const
{
    const double dx = X - m_iGridLeft;
    const double dy = Y - m_iGridTop;
    if (dx < 0 || dy < 0)
        return -1;
    // Whole twips, halves to even, as the coordinates were rounded before.
    const int row = int(std::nearbyint(dy)) / (m_iCellHeight + kCellGap);
    if (row > 5)
        return -1;
    // Example: X = 510 gives dx = 360, which is column 1; X = 509 falls in the gap after column 0
    // and still counts as column 0.
    const int col = int(std::nearbyint(dx)) / (m_iCellWidth + kCellGap);
    if (col > 6)
        return -1;
    return row * 7 + col;
}

void clsCalendar::SelectRange(const QDate& from, const QDate& to)
{
    // Only days of the shown month can be selected, so the walk starts where the range enters the month;
    // the order of selection is the same as walking the whole range.
    const int step = from <= to ? 1 : -1;
    const QDate first = FirstDay();
    const QDate last = first.addDays(DaysInMonth() - 1);
    // The step comes from the unclamped ends. A start before the month becomes the 1st and walks
    // forwards; one after it becomes the last day and walks backwards. The walk stops on to, which
    // MouseDown always passes inside the month. Example: anchor on the 10th and a click on the 5th
    // selects 10, 9, ... 5.
    QDate day = std::clamp(from, first, last);
    while (true) {
        SelectDay(day.startOfDay());
        if (day == to)
            break;
        day = day.addDays(step);
    }
}

void clsCalendar::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double X, double Y)
{
    const int pos = CellFromPoint(X, Y);
    if (button != Qt::LeftButton || pos == -1)
        return;
    const int offset = FirstDayOffset();
    // Example: with offset 3, a 30-day month fills positions 3 to 32. A press on 0..2 or 33..41
    // hits a blank cell and changes nothing, the anchor included.
    if (pos < offset || pos >= offset + DaysInMonth())
        return;
    const QDate day = FirstDay().addDays(pos - offset);
    const QDateTime clicked = day.startOfDay();
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);

    // Without MultiSelect the modifiers are ignored, and every click replaces the selection with
    // the one day.
    if (!m_bMultiSelect || (!shift && !ctrl)) {
        RefreshMonthData();
        m_SelectedDays->Clear();
        SelectDay(clicked);
    } else if (shift && !ctrl) {
        if (m_SelectedDays->Count() == 0) {
            SelectDay(clicked);
        } else {
            RefreshMonthData();
            // Before any click the anchor is day zero, so the range runs from the 1st of the month.
            SelectRange(m_dtLastClicked.date(), day);
        }
    } else if (ctrl && !shift) {
        if (m_SelectedDays->Exists(FormatKey(clicked)))
            UnSelectDay(clicked);
        else
            SelectDay(clicked);
    }

    // Every accepted click reaches this point, Ctrl+Shift included, which changes no selection but
    // still moves the anchor and emits the signal. The anchor moves only after SelectRange has
    // read the old one.
    RefreshCalendar();
    m_dtLastClicked = clicked;
    Q_EMIT DateClicked(1, clicked, pos);
}

void clsCalendar::RefreshCalendar()
{
    if (m_picContainer)
        m_picContainer->RefreshPicture();
}

void clsCalendar::Draw(CalendarSurface& surface) const
{
    DrawHeader(surface, m_iShownMonth, m_iShownYear);
    DrawWeekdayRow(surface);
    const int offset = FirstDayOffset();
    const int n = DaysInMonth();
    // Cells are placed by each record's day number, not by its order in the collection; blanks
    // fill the positions before and after.
    for (int pos = 0; pos < offset; ++pos)
        DrawCell(surface, pos, QString(), kBlack, kWhite, false, kWhite, false, m_iGridTop);
    for (const DayInfoRef& day : *m_MonthDataCol) {
        const int pos = offset + day->DateTime().date().day() - 1;
        DrawCell(surface, pos, QString::number(day->DateTime().date().day()), day->ForeColor(), day->BackColor(),
                 day->Bold(), day->RectColor(), day->Selected(), m_iGridTop);
    }
    for (int pos = offset + n; pos < kCells; ++pos)
        DrawCell(surface, pos, QString(), kBlack, kWhite, false, kWhite, false, m_iGridTop);
}

void clsCalendar::DrawHeader(CalendarSurface& surface, int iMonth, int iYear) const
{
    const int w = surface.Width();
    const int p = kTwipsPerPixel;
    const int bottom = kCaptionHeight + p;
    // With p = 15, the band is 255 twips tall with a black frame from -15 to w - 75. Inside it,
    // white lines run along the top and left, and grey lines at 240 and w - 90.
    surface.Box(0, 0, w, bottom, m_lHeaderBackColor, true);
    surface.Box(-p, -p, w - 5 * p, bottom, kBlack, false);
    // Raised bar: light along the top and left, shadow along the bottom and right.
    surface.Line(0, 0, w - 5 * p, 0, kWhite);
    surface.Line(0, 0, 0, bottom, kWhite);
    surface.Line(0, kCaptionHeight, w - 6 * p, kCaptionHeight, kGrey);
    surface.Line(w - 6 * p, p, w - 6 * p, bottom, kGrey);

    const QString caption = monthAbbreviation(iMonth) + QLatin1Char(' ') + QString::number(iYear);
    const int textHeight = int(std::nearbyint(surface.TextHeight(caption, m_bHeaderBold)));
    const int textWidth = int(std::nearbyint(surface.TextWidth(caption, m_bHeaderBold)));
    // Sizes are rounded to whole twips first. The caption is centred across the full width and
    // within the 240-twip caption height.
    surface.Print((w - textWidth) / 2, (kCaptionHeight - textHeight) / 2, caption, m_lHeaderForeColor, m_bHeaderBold);
}

void clsCalendar::DrawWeekdayRow(CalendarSurface& surface) const
{
    static const char* const letters[] = {"S", "M", "T", "W", "T", "F", "S"};
    const int top = WeekdayRowTop();
    // The rule sits one pixel below the letters, at 300 + 225 + 15 = 540. It runs from 150 to
    // 2610, the right edge of the seventh column.
    const int y = top + m_iCellHeight + kTwipsPerPixel;
    surface.Line(m_iGridLeft, y, m_iGridLeft + 7 * (m_iCellWidth + kCellGap) - kCellGap, y, kBlack);
    for (int pos = 0; pos < 7; ++pos)
        DrawCell(surface, pos, QLatin1String(letters[pos]), kBlack, kWhite, true, kWhite, false, top);
}

void clsCalendar::DrawCell(CalendarSurface& surface, int iPos, const QString& sText, Colour lForeColor,
                           Colour lBackColor, bool bBold, Colour lRectColor, bool /*bSelected*/, int rowTop) const
{
    // The colours carry the selection; the flag is only passed along.
    if (iPos < 0 || iPos >= kCells)
        return;
    const QRect cell = CellRect(iPos, rowTop);
    const int x = cell.x();
    const int y = cell.y();
    const int cw = m_iCellWidth;
    const int ch = m_iCellHeight;
    // Three layers: a white cell, the back colour inset by 30 twips (two pixels) on each side,
    // then a frame in the rect colour on the cell's edge.
    surface.Box(x, y, x + cw, y + ch, kWhite, true);
    surface.Box(x + 30, y + 30, x + cw - 30, y + ch - 30, lBackColor, true);
    surface.Box(x, y, x + cw, y + ch, lRectColor, false);
    const int h = int(std::nearbyint(surface.TextHeight(sText, bBold)));
    const int w = int(std::nearbyint(surface.TextWidth(sText, bBold)));
    // Floor rather than truncation moves text wider than the cell to the left: (300 - 301) / 2
    // gives -1, not 0.
    const int textX = int(std::floor((cw - w) / 2.0)) + x;
    const int textY = int(std::floor((ch - h) / 2.0)) + y;
    surface.Print(textX, textY, sText, lForeColor, bBold);
}

} // namespace mera
