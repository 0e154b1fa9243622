#pragma once

#include "gridref/GridRef.h"
#include "entry/DateCheck.h"

#include <QString>

namespace mera {

// The texts of the entry area, as typed or looked up.
struct EntryTexts {
    QString species; // cboSpecies
    QString latin;   // txtLatin
    QString site;    // cboSite
    QString grid;    // txtGrid
    QString date;    // txtDate
    QString num;     // txtNum
};

// The checks of the entry area, in the order they run; the first that fails stops the check.
enum class EntryStep {
    Passed = 0,
    Species = 1,
    Latin = 2,
    Site = 3,
    GridRef = 4,
    DateMissing = 5,
    DateInvalid = 6,
    Number = 7,
};

// The failing step, with the grid reference's or the date's own fault when that step failed.
struct FieldCheck {
    EntryStep failed = EntryStep::Passed;
    GridRefCheck gridRef = GridRefCheck::Accepted;
    DateFault date = DateFault::None;
    bool ok() const { return failed == EntryStep::Passed; }
};

FieldCheck CheckFields(const EntryTexts& texts, bool calendarOpen);

// A month file holds one month of one year: the record's month and year must be the file's.
struct MonthRuleCheck {
    bool ok = false;
    int recordMonth = 0; // 1-12 when the date is for another month file; 0 when it cannot be read
    int recordYear = 0;  // the record's year when that differs from the file's, else 0
};
MonthRuleCheck checkMonthRule(const QString& dateText, int fileMonth, int fileYear);

} // namespace mera
