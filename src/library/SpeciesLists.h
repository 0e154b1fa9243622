#pragma once

#include "library/RecordLibrary.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace mera {

enum class ListOrder {
    BritishList,  // the reference list's order; names it does not know after, alphabetically
    Alphabetical,
};

// One species of a list: its records among those the list covers.
struct ListRow {
    int species = -1;
    int number = 0; // the running number; 0 for a species not countable
    RecordRef first;
    RecordRef last;
    int firstDay = 0;
    int lastDay = 0;
    int records = 0;
    qint64 birds = 0;
    bool newForLife = false; // year lists: the species' first record ever falls in that year
};

struct SpeciesList {
    std::vector<ListRow> rows; // countable species first, numbered; then the others
    int countable = 0;         // species
    int notCountable = 0;      // species (unverified or unknown names)
    int records = 0;
    int notCountableRecords = 0;
};

// Each species once, with its first and last records and how many.
SpeciesList lifeList(const RecordLibrary& library, ListOrder order);
// The species of one year; those whose first record ever lies in it are new for the life list.
SpeciesList yearList(const RecordLibrary& library, int year, ListOrder order);
// The species of one site (as RecordLibrary::findSite gives it).
SpeciesList siteList(const RecordLibrary& library, int site, ListOrder order);
// Every record of one species, in date order.
std::vector<RecordRef> speciesRecords(const RecordLibrary& library, int species);

struct MonthRow {
    int year = 0;
    int month = 0; // 1-12
    int records = 0;
    int species = 0; // countable species
    int notCountableRecords = 0;
};
// Records and countable species of each month that has records, oldest first.
std::vector<MonthRow> monthSummary(const RecordLibrary& library);

// Records and birds of one species by month of the year (index 0 is January) and by year.
struct SpeciesCounts {
    int byMonthRecords[12] = {};
    qint64 byMonthBirds[12] = {};
    QList<int> years;
    QList<int> byYearRecords;
    QList<qint64> byYearBirds;
    friend bool operator==(const SpeciesCounts&, const SpeciesCounts&) = default;
};
SpeciesCounts speciesCounts(const RecordLibrary& library, int species);

// A list as rows of text: what the window shows, the clipboard takes and the command line prints.
struct TextTable {
    QStringList headings;
    QList<QStringList> rows;
    // Tab-separated, headings first when asked, lines ended by endOfLine.
    QString toText(bool withHeadings, const QString& endOfLine) const;
    // Comma-separated values, headings first, quoted where needed (UTF-8 is the caller's to write).
    QString toCsv() const;
};

enum class ListKind { Life, Year, Site };
TextTable listTable(const RecordLibrary& library, const SpeciesList& list, ListKind kind);
TextTable monthTable(const std::vector<MonthRow>& rows);
// A count line for under the list: "212 species; 3 not countable (15 records)".
QString listTotals(const SpeciesList& list);
// "dd/mm/yyyy" of a Julian day; empty for 0.
QString dayText(int day);

} // namespace mera
