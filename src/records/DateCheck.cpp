#include "records/DateCheck.h"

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
    return parts;
}

int windowedYear(int year)
{
    if (year < 30)
        return 2000 + year;
    if (year < 100)
        return 1900 + year;
    return year;
}

QDate toDate(const DateParts& parts)
{
    const int year = windowedYear(parts.year);
    if (year < 100 || year > 9999) // the range of dates the program ever handled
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
