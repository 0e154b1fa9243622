#include "windows/FieldOrder.h"

#include <optional>

namespace mera {

namespace {
constexpr int kDateField = 7;
constexpr int kQuantityField = 8;

std::optional<int> digits(const QString& text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const QChar c = text.at(i);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// yyyymmdd of "dd/mm/yyyy"; no calendar check, the order is all that matters here.
std::optional<qint64> dateKey(const QString& text)
{
    if (text.size() != 10 || text.at(2) != u'/' || text.at(5) != u'/')
        return std::nullopt;
    const auto day = digits(text, 0, 2);
    const auto month = digits(text, 3, 2);
    const auto year = digits(text, 6, 4);
    if (!day || !month || !year)
        return std::nullopt;
    return qint64(*year) * 10000 + *month * 100 + *day;
}

std::optional<qint64> numberKey(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

template <typename Key> int compareKeys(const Key& a, const Key& b, const QString& ta, const QString& tb)
{
    if (a && b)
        return *a < *b ? -1 : (*a > *b ? 1 : 0);
    if (a || b)
        return a ? -1 : 1;
    return ta.compare(tb, Qt::CaseInsensitive);
}
} // namespace

int compareFieldTexts(int field, const QString& a, const QString& b)
{
    if (field == kDateField)
        return compareKeys(dateKey(a), dateKey(b), a, b);
    if (field == kQuantityField)
        return compareKeys(numberKey(a), numberKey(b), a, b);
    return a.compare(b, Qt::CaseInsensitive);
}

} // namespace mera
