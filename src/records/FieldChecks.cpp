#include "records/FieldChecks.h"

#include "gridref/GridRef.h"
#include "main/AppState.h"
#include "records/DateCheck.h"
#include "records/TextCheck.h"
#include "support/MessageBox.h"

namespace mera {

namespace {
FieldCheck fail(EntryStep step, const char* message, bool focusDate = false)
{
    MsgBox(QString::fromLatin1(message), Buttons::Ok, QStringLiteral("Data Entry Error"));
    return {step, focusDate};
}
} // namespace

FieldCheck CheckFields(const EntryTexts& texts, bool calendarOpen)
{
    if (!CheckText(texts.species))
        return fail(EntryStep::Species, "You have not Entered a Species!");
    if (!CheckText(texts.latin))
        return fail(EntryStep::Latin, "You have not Entered a Latin Name!");
    if (!CheckText(texts.site))
        return fail(EntryStep::Site, "You have not Entered a Site!");
    if (!CheckGridRef(texts.grid))
        return fail(EntryStep::GridRef, "You have not Entered a Valid Grid Reference!");
    if (texts.date.isEmpty())
        return fail(EntryStep::DateMissing, "You Must Supply a Date for Your Record");
    bool focusDate = false;
    if (!CheckDate(texts.date, calendarOpen, &focusDate))
        return fail(EntryStep::DateInvalid, "You have Entered an Invalid Date!", focusDate);
    if (texts.num.isEmpty())
        return fail(EntryStep::Number, "How Many of this Species?");
    return {};
}

bool CheckMonthRule(const QString& dateText, int fileMonth)
{
    const QDate date = ParseRecordDate(dateText);
    if (!date.isValid())
        return false;
    if (date.month() == fileMonth)
        return true;
    MsgBox(QStringLiteral("The Record You are Entering is For ") + MonthNames().at(date.month() - 1) + kCrLf +
           QStringLiteral("Please Choose That Month for this Record"));
    return false;
}

} // namespace mera
