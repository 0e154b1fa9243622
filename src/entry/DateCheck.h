#pragma once

#include <QDate>
#include <QString>

namespace mera {

// Why a typed date was refused, in the order the check looks.
enum class DateFault {
    None,       // accepted
    Blank,      // a blank somewhere: refused without a word
    Separators, // fewer than two "/"
    Month,      // month not 1 to 12
    Days,       // day beyond the month (29 February whenever the year as typed divides by 4)
    NotADate,   // a part that is no whole number up to 32767, a year not of two or four digits, or no real
                // calendar date: no word of its own
    Future,     // after today while the date picker is closed
};

// Why the date is refused, or None. "Today" comes from Clock.
DateFault CheckDate(const QString& text, bool calendarOpen);

// A typed date read as day/month/year; a two-digit year falls in 1930-2029, a four-digit year from 1000 on is
// taken as written, and a year of any other length is no date. Invalid when unreadable.
QDate parseRecordDate(const QString& text);

// "dd/mm/yyyy", the form records carry.
inline const QString kRecordDateFormat = QStringLiteral("dd/MM/yyyy");
QString formatRecordDate(const QDate& date);

} // namespace mera
