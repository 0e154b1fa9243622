#include "records/MonthInUse.h"

#include "records/MonthFile.h"
#include "support/AppState.h"

namespace mera {

MonthInUse MonthInUse::forMonth(int month, int year, const QString& user)
{
    MonthInUse value;
    value.FileMonth = month;
    value.FileMonthName = MonthNames().value(month - 1);
    value.FileYear = year - 2000;
    value.fileName = MakeFileName(user, value.FileMonthName, QString::number(year));
    return value;
}

std::optional<MonthInUse> MonthInUse::fromPath(const QString& path)
{
    QString period, month, year;
    if (!SplitFileName(path, period, month, year))
        return std::nullopt;
    MonthInUse value;
    for (int i = 0; i < MonthNames().size(); ++i) {
        if (MonthNames().at(i).compare(month.trimmed(), Qt::CaseInsensitive) == 0)
            value.FileMonth = i + 1;
    }
    // The year is the number the year part starts with, so a copy named "..._2012 (1).tsv" still gives 2012.
    qsizetype digits = 0;
    while (digits < year.size() && year[digits].isDigit())
        ++digits;
    if (value.FileMonth == 0 || digits != 4)
        return std::nullopt;
    value.FileMonthName = MonthNames().at(value.FileMonth - 1);
    value.FileYear = year.left(4).toInt() - 2000;
    value.fileName = GetFilenameFromPath(path, true);
    return value;
}

bool MonthInUse::isMonth(const QString& monthText, const QString& yearText) const
{
    return yearText.compare(QString::number(fullYear()), Qt::CaseInsensitive) == 0 &&
           monthText.compare(FileMonthName, Qt::CaseInsensitive) == 0;
}

} // namespace mera
