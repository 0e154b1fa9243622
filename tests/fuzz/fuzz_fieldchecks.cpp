// The entry area's checks on any six texts (split at tabs), the month rule and the name check.
#include "FuzzCheck.h"
#include "entry/FieldChecks.h"
#include "entry/TextCheck.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList parts = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(u'\t');
    const auto part = [&](int i) { return parts.value(i); };
    const mera::EntryTexts texts{part(0), part(1), part(2), part(3), part(4), part(5)};
    for (const bool calendarOpen : {false, true}) {
        const mera::FieldCheck check = mera::CheckFields(texts, calendarOpen);
        if (check.ok())
            FUZZ_CHECK(mera::CheckText(texts.species) && !texts.date.isEmpty() && !texts.num.isEmpty());
    }
    for (int month = 0; month <= 13; ++month) {
        for (const int year : {0, 1990, 2012, 9999}) {
            const mera::MonthRuleCheck rule = mera::checkMonthRule(texts.date, month, year);
            FUZZ_CHECK(rule.recordMonth >= 0 && rule.recordMonth <= 12);
            FUZZ_CHECK(!(rule.ok && (rule.recordMonth != 0 || rule.recordYear != 0)));
        }
    }
    for (const QString& text : parts)
        mera::CheckText(text);
    return 0;
}
