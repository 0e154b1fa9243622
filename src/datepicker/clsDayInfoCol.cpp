/*
 * Keeps day records in a vector for order and in a key list and hash for case-folded lookup; Add
 * and Remove change all three together. Keys come from FormatKey: day, English month abbreviation
 * and year, taken from the date alone.
 */
#include "datepicker/clsDayInfoCol.h"

namespace mera {

DayInfoRef clsDayInfoCol::Add(const QDateTime& dtDateTime, bool bSelected, Colour lBackColor, Colour lForeColor,
                              Colour lRectColor, bool bBold)
{
    auto day = std::make_shared<clsDayInfo>();
    day->setDateTime(dtDateTime);
    day->setSelected(bSelected);
    day->setBackColor(lBackColor);
    day->setForeColor(lForeColor);
    day->setRectColor(lRectColor);
    day->setBold(bBold);
    if (bSelected) {
        // A day added as selected always shows white on blue; only its frame keeps the given colour.
        day->setBackColor(kBlue);
        day->setForeColor(kWhite);
    }
    const QString key = FormatKey(dtDateTime).toCaseFolded();
    // An invalid date gives an empty key. Both that and a duplicate are refused only after the
    // record is built, so the caller gets nullptr and nothing is stored.
    if (key.isEmpty() || m_index.contains(key))
        return nullptr;
    // The three containers grow together, so position i in each refers to the same record, which
    // Remove(int) relies on.
    m_colDays.push_back(day);
    m_keys.append(key);
    m_index.insert(key, day);
    return day;
}

DayInfoRef clsDayInfoCol::Item(int vIndex) const
{
    if (vIndex < 1 || vIndex > Count())
        return nullptr;
    return m_colDays[size_t(vIndex - 1)];
}

DayInfoRef clsDayInfoCol::Item(const QString& vKey) const
{
    return m_index.value(vKey.toCaseFolded());
}

bool clsDayInfoCol::Remove(int vIndex)
{
    if (vIndex < 1 || vIndex > Count())
        return false;
    const qsizetype at = vIndex - 1;
    m_index.remove(m_keys.at(at));
    m_keys.removeAt(at);
    m_colDays.erase(m_colDays.begin() + at);
    return true;
}

bool clsDayInfoCol::Remove(const QString& vKey)
{
    // A linear search of the key list finds the position, then the positional Remove does the
    // work.
    const qsizetype at = m_keys.indexOf(vKey.toCaseFolded());
    return at >= 0 && Remove(int(at + 1));
}

void clsDayInfoCol::Clear()
{
    // Fresh containers; records already handed out live on through their own references.
    m_colDays = {};
    m_keys = {};
    m_index = {};
}

QString monthAbbreviation(int iMonth)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (iMonth < 1 || iMonth > 12)
        return {};
    return QLatin1String(months[iMonth - 1]);
}

QString clsDayInfoCol::FormatKey(const QDate& dtDate)
{
    if (!dtDate.isValid())
        return {};
    // Example: 5 March 2026 gives "05 Mar 2026", and the year 100 pads to "0100".
    return QStringLiteral("%1 %2 %3")
        .arg(dtDate.day(), 2, 10, QLatin1Char('0'))
        .arg(monthAbbreviation(dtDate.month()))
        .arg(dtDate.year(), 4, 10, QLatin1Char('0'));
}

QString clsDayInfoCol::FormatKey(const QDateTime& dtDate)
{
    return FormatKey(dtDate.date());
}

} // namespace mera
