#pragma once

#include <QString>

#include <optional>

namespace mera {

// The month file in use: the month the month rule compares records with, its year, the month's name and
// the name of the file in the data folder.
struct MonthInUse {
    int FileMonth = 0; // 1-12
    QString FileMonthName;
    int FileYear = 0; // years after 2000
    QString fileName; // "Hart MI_March_2012.tsv", or the name of a file opened by hand

    int fullYear() const { return FileYear + 2000; }

    // The month file of a user for a month (1-12) and a four-digit year.
    static MonthInUse forMonth(int month, int year, const QString& user);
    // Month and year read from a month file's name ("Hart MI_March_2012.tsv", with or without a period; the
    // year is the four digits the year part starts with). Nothing for a name of another shape, a month name
    // that is not one of MonthNames, or no year.
    static std::optional<MonthInUse> fromPath(const QString& path);
    // True when the month and year texts of the month list name this month.
    bool isMonth(const QString& monthText, const QString& yearText) const;
};

} // namespace mera
