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
    value.FileMonthName = month;
    value.FileYear = year.toInt() - 2000;
    value.fileName = GetFilenameFromPath(path, true);
    for (int i = 0; i < MonthNames().size(); ++i) {
        if (MonthNames().at(i).compare(month, Qt::CaseInsensitive) == 0)
            value.FileMonth = i + 1;
    }
    return value;
}

bool MonthInUse::isMonth(const QString& monthText, const QString& yearText) const
{
    return yearText.compare(QString::number(fullYear()), Qt::CaseInsensitive) == 0 &&
           monthText.compare(FileMonthName, Qt::CaseInsensitive) == 0;
}

} // namespace mera
