/*
 * Picks the records a list is built from, keeping those whose entry falls in the given year or
 * site, and reads a date typed for a search in either of two day/month/year forms.
 */
#include "library/LibrarySelection.h"

#include <QDate>

namespace mera {

std::vector<RecordRef> listRecords(const RecordLibrary& library, ListKind kind, int year, int site)
{
    std::vector<RecordRef> refs;
    // A year's records lie between its first and last day.
    const int first = int(QDate(year, 1, 1).toJulianDay());
    const int last = int(QDate(year, 12, 31).toJulianDay());
    library.forEachRecord([&](RecordRef ref, const RecordLibrary::Entry& entry) {
        // A Year list drops undated entries (day 0) and days outside the year. A Site list keeps
        // only the given site. Any other kind keeps every record.
        if ((kind == ListKind::Year && (entry.day < first || entry.day > last || entry.day == 0)) ||
            (kind == ListKind::Site && entry.site != site))
            return;
        refs.push_back(ref);
    });
    return refs;
}

QDate typedSearchDate(const QString& text)
{
    // The two-digit form is tried first; "5/3/2024" fails it and then reads through the one-digit
    // form.
    for (const char* format : {"dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(text.trimmed(), QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    return {};
}

} // namespace mera
