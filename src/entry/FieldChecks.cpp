#include "entry/FieldChecks.h"

#include "entry/TextCheck.h"

namespace mera {

FieldCheck CheckFields(const EntryTexts& texts, bool calendarOpen)
{
    if (!CheckText(texts.species))
        return {EntryStep::Species};
    if (!CheckText(texts.latin))
        return {EntryStep::Latin};
    if (!CheckText(texts.site))
        return {EntryStep::Site};
    if (const GridRefCheck grid = CheckGridRef(texts.grid); grid != GridRefCheck::Accepted)
        return {EntryStep::GridRef, grid};
    if (texts.date.isEmpty())
        return {EntryStep::DateMissing};
    if (const DateFault date = CheckDate(texts.date, calendarOpen); date != DateFault::None)
        return {EntryStep::DateInvalid, GridRefCheck::Accepted, date};
    if (texts.num.isEmpty())
        return {EntryStep::Number};
    return {};
}

MonthRuleCheck checkMonthRule(const QString& dateText, int fileMonth, int fileYear)
{
    const QDate date = parseRecordDate(dateText);
    if (!date.isValid())
        return {};
    if (date.month() == fileMonth && date.year() == fileYear)
        return {true};
    return {false, date.month(), date.year() == fileYear ? 0 : date.year()};
}

} // namespace mera
