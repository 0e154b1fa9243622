#pragma once

#include <QDate>
#include <QDateTime>
#include <QtGlobal>

namespace mera {

// Colours are 0x00BBGGRR; a value with the top bit set names a system colour.
using Colour = quint32;

inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr Colour kBlue = 0xFF0000;
inline constexpr Colour kGrey = 0x808080;
inline constexpr Colour kButtonFace = 0x8000000F;

// Dates are QDateTime in local time. The time of day is kept but no key or lookup uses it.
// The "zero" date of the old day-count type stands for "no date yet".
inline const QDateTime kDayZero = QDateTime(QDate(1899, 12, 30), QTime(0, 0));

// One day of the calendar: which day it is, whether it is selected and how its cell is drawn.
class clsDayInfo {
public:
    QDateTime DateTime() const { return m_dtDateTime; }
    void setDateTime(const QDateTime& bNewValue) { m_dtDateTime = bNewValue; }
    bool Bold() const { return m_bBold; }
    void setBold(bool bNewValue) { m_bBold = bNewValue; }
    bool Selected() const { return m_bSelected; }
    // Also repaints the record: white on blue when selected, black on white when not.
    void setSelected(bool bNewValue);
    Colour RectColor() const { return m_lRectColor; }
    void setRectColor(Colour lNewValue) { m_lRectColor = lNewValue; }
    Colour ForeColor() const { return m_lForeColor; }
    void setForeColor(Colour lNewValue) { m_lForeColor = lNewValue; }
    Colour BackColor() const { return m_lBackColor; }
    void setBackColor(Colour lNewValue) { m_lBackColor = lNewValue; }

private:
    QDateTime m_dtDateTime = kDayZero;
    bool m_bSelected = false;
    Colour m_lBackColor = 0;
    Colour m_lForeColor = 0;
    Colour m_lRectColor = 0;
    bool m_bBold = false;
};

} // namespace mera
