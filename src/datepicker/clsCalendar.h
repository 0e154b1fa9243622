#pragma once

#include "datepicker/CalendarSurface.h"
#include "datepicker/clsDayInfoCol.h"

#include <QObject>
#include <QRect>

#include <memory>

namespace mera {

// A one-month calendar: caption band, weekday letters, six rows of seven cells, Sunday first.
// Month data, layout, hit-testing and selection live here; drawing goes to a CalendarSurface and the
// picture box (a widget in the window, a recorder in tests) decides when to draw.
// All geometry is in twips at a fixed 15 twips per device-independent pixel.
class clsCalendar : public QObject {
    Q_OBJECT
public:
    static constexpr int kTwipsPerPixel = 15;
    static constexpr int kCellGap = 60;
    static constexpr int kCaptionHeight = 240;
    static constexpr int kCells = 42;

    explicit clsCalendar(QObject* parent = nullptr);

    int ShownMonth() const { return m_iShownMonth; }
    int ShownYear() const { return m_iShownYear; }
    // Both rebuild the month data (emptying the selection) but do not redraw.
    // A month outside 1..12 or a year outside 100..9999 is refused with false and changes nothing.
    bool setShownMonth(int iNewValue);
    bool setShownYear(int iNewValue);

    // The picture box is not owned; nullptr detaches it.
    void setPictureBox(CalendarPictureBox* picAny) { m_picContainer = picAny; }
    CalendarPictureBox* PictureBox() const { return m_picContainer; }
    // Asks the picture box to draw; without one, nothing happens.
    void RefreshCalendar();
    // The whole calendar from its current state, as the picture box draws it.
    void Draw(CalendarSurface& surface) const;

    clsDayInfoCol& MonthDataCol() const { return *m_MonthDataCol; }
    void setMonthDataCol(std::shared_ptr<clsDayInfoCol> vNewValue);
    clsDayInfoCol& SelectedDays() const { return *m_SelectedDays; }
    void setSelectedDays(std::shared_ptr<clsDayInfoCol> oNewValue);
    void RefreshMonthData();

    bool MultiSelect() const { return m_bMultiSelect; }
    void setMultiSelect(bool bNewValue) { m_bMultiSelect = bNewValue; }

    static QString FormatKey(const QDateTime& dtDate) { return clsDayInfoCol::FormatKey(dtDate); }

    // A day outside the shown month is ignored (false). The selection keeps the time of day given.
    bool SelectDay(const QDateTime& dtDate);
    // The day must lie in the shown month; otherwise false and nothing changes.
    bool UnSelectDay(const QDateTime& dtDate);

    // Month arithmetic of the shown month.
    QDate FirstDay() const { return QDate(m_iShownYear, m_iShownMonth, 1); }
    int DaysInMonth() const { return FirstDay().daysInMonth(); }
    int FirstDayOffset() const { return FirstDay().dayOfWeek() % 7; } // Sunday 0 .. Saturday 6

    // Layout.
    int CellWidth() const { return m_iCellWidth; }
    int CellHeight() const { return m_iCellHeight; }
    int GridLeft() const { return m_iGridLeft; }
    int GridTop() const { return m_iGridTop; }
    // Cell at a position 0..41 of the grid; rowTop is the top of its row 0.
    QRect CellRect(int iPos, int rowTop) const;
    QRect CellRect(int iPos) const { return CellRect(iPos, m_iGridTop); }
    int WeekdayRowTop() const { return m_iGridTop - m_iCellHeight - kCellGap; }
    // The position under a point, or -1. The gap right of and below a cell belongs to the cell.
    int CellFromPoint(double X, double Y) const;

    // The anchor of Shift-clicks: the date of the last accepted click, day zero before the first.
    QDateTime LastClicked() const { return m_dtLastClicked; }

    // A press on the picture box, with the modifier keys held at that moment.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double X, double Y);

Q_SIGNALS:
    // After a left click on a day of the shown month has been applied; Button is 1, the date is at midnight.
    void DateClicked(int Button, const QDateTime& dtDateClicked, int iPos);

private:
    void DrawHeader(CalendarSurface& surface, int iMonth, int iYear) const;
    void DrawWeekdayRow(CalendarSurface& surface) const;
    void DrawCell(CalendarSurface& surface, int iPos, const QString& sText, Colour lForeColor, Colour lBackColor,
                  bool bBold, Colour lRectColor, bool bSelected, int rowTop) const;
    void SelectRange(const QDate& from, const QDate& to);

    int m_iCellWidth;
    int m_iCellHeight;
    int m_iGridLeft;
    int m_iGridTop;
    QDateTime m_dtLastClicked = kDayZero;
    Colour m_lHeaderForeColor = kBlack;
    Colour m_lHeaderBackColor = kButtonFace;
    bool m_bHeaderBold = false;
    int m_iShownMonth;
    int m_iShownYear;
    bool m_bMultiSelect = false;
    std::shared_ptr<clsDayInfoCol> m_SelectedDays;
    std::shared_ptr<clsDayInfoCol> m_MonthDataCol;
    CalendarPictureBox* m_picContainer = nullptr;
};

} // namespace mera
