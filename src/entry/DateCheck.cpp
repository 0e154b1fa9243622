#include "entry/DateCheck.h"

#include "support/Clock.h"

#include <optional>

namespace mera {

namespace {

constexpr int kMaxPart = 32767; // parts were 16-bit integers; anything larger is no date

// Digits only, up to kMaxPart.
std::optional<int> readPart(QStringView part)
{
    if (part.isEmpty())
        return std::nullopt;
    int value = 0;
    for (const QChar ch : part) {
        const char16_t c = ch.unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > kMaxPart)
            return std::nullopt;
    }
    return value;
}

struct DateParts {
    DateFault fault = DateFault::None;
    int day = 0;
    int month = 0;
    int year = 0; // as typed
    qsizetype yearDigits = 0;
};

DateParts splitDate(const QString& text)
{
    DateParts parts;
    if (text.contains(QLatin1Char(' '))) {
        parts.fault = DateFault::Blank;
        return parts;
    }
    const qsizetype first = text.indexOf(QLatin1Char('/'));
    const qsizetype second = first < 0 ? -1 : text.indexOf(QLatin1Char('/'), first + 1);
    if (second < 0) {
        parts.fault = DateFault::Separators;
        return parts;
    }
    const QStringView view(text);
    const auto day = readPart(view.first(first));
    const auto month = readPart(view.sliced(first + 1, second - first - 1));
    const auto year = readPart(view.sliced(second + 1));
    if (!day || !month || !year) {
        parts.fault = DateFault::NotADate;
        return parts;
    }
    parts.day = *day;
    parts.month = *month;
    parts.year = *year;
    parts.yearDigits = text.size() - second - 1;
    return parts;
}

// Two digits fall in 1930-2029; four are taken as written.
int fullYear(const DateParts& parts)
{
    if (parts.yearDigits == 2)
        return parts.year < 30 ? 2000 + parts.year : 1900 + parts.year;
    return parts.year;
}

QDate toDate(const DateParts& parts)
{
    // A year is written with two digits or four: "5/3/201" is a slip of the finger, not the year 201, and
    // "0201" no year either.
    if (parts.yearDigits != 2 && parts.yearDigits != 4)
        return {};
    const int year = fullYear(parts);
    if (year < 1000)
        return {};
    return QDate(year, parts.month, parts.day);
}

int daysInMonth(int month, int yearAsTyped)
{
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return yearAsTyped % 4 == 0 ? 29 : 28;
    default:
        return 31;
    }
}

} // namespace

DateFault CheckDate(const QString& text, bool calendarOpen)
{
    const DateParts parts = splitDate(text);
    if (parts.fault != DateFault::None)
        return parts.fault;
    if (parts.month < 1 || parts.month > 12)
        return DateFault::Month;
    if (parts.day < 1 || parts.day > daysInMonth(parts.month, parts.year))
        return DateFault::Days;
    const QDate date = toDate(parts);
    if (!date.isValid())
        return DateFault::NotADate;
    if (date > Clock::today() && !calendarOpen)
        return DateFault::Future;
    return DateFault::None;
}

QDate parseRecordDate(const QString& text)
{
    const DateParts parts = splitDate(text);
    if (parts.fault != DateFault::None)
        return {};
    return toDate(parts);
}

QString formatRecordDate(const QDate& date)
{
    return date.toString(kRecordDateFormat);
}

} // namespace mera
