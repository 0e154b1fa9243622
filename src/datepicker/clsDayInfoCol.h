#pragma once

#include "datepicker/clsDayInfo.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace mera {

using DayInfoRef = std::shared_ptr<clsDayInfo>;

// Day records in insertion order, each under a unique key (letter case ignored). Positions are 1-based.
// Records are shared: one fetched and changed is changed in the collection, and outlives Clear.
// Failures are results, not crashes: Add gives nullptr for a key already present, Item gives nullptr and
// Remove false for an absent key or a position outside 1..Count.
class clsDayInfoCol {
public:
    using const_iterator = std::vector<DayInfoRef>::const_iterator;

    DayInfoRef Add(const QDateTime& dtDateTime, bool bSelected = false, Colour lBackColor = 0, Colour lForeColor = 0,
                   Colour lRectColor = 0, bool bBold = false);
    DayInfoRef Item(int vIndex) const;
    DayInfoRef Item(const QString& vKey) const;
    int Count() const { return int(m_colDays.size()); }
    bool Remove(int vIndex);
    bool Remove(const QString& vKey);
    bool Exists(const QString& vKey) const { return m_index.contains(vKey.toCaseFolded()); }
    void Clear();

    const_iterator begin() const { return m_colDays.cbegin(); }
    const_iterator end() const { return m_colDays.cend(); }

    // "05 Dec 2026" for any time on 5 December 2026; English month abbreviations whatever the locale.
    // The one key function of the date picker: the calendar looks records up with it too.
    static QString FormatKey(const QDateTime& dtDate);
    static QString FormatKey(const QDate& dtDate);

private:
    std::vector<DayInfoRef> m_colDays;
    QStringList m_keys; // folded key of each entry, same order as m_colDays
    QHash<QString, DayInfoRef> m_index;
};

// "Jan" to "Dec", the month words of every key and of the calendar's caption.
QString monthAbbreviation(int iMonth);

} // namespace mera
