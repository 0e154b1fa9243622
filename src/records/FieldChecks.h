#pragma once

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

struct FieldCheck {
    EntryStep failed = EntryStep::Passed;
    bool focusDate = false; // the date check showed its own box: the window moves the focus to txtDate
    bool ok() const { return failed == EntryStep::Passed; }
};

// Shows the failing step's box ("Data Entry Error"), after the grid reference or date check's own box
// where that check has one.
FieldCheck CheckFields(const EntryTexts& texts, bool calendarOpen);

// The record's month must be the month file's. Shows the box (default title) and returns false otherwise;
// the year is not compared. A date that cannot be read is refused without a box.
bool CheckMonthRule(const QString& dateText, int fileMonth);

} // namespace mera
