#pragma once

#include "records/FieldChecks.h"
#include "records/MonthFile.h"

#include <QString>

#include <functional>

namespace mera {

class RecordStore;

// The one place where the results of the checks and of the file operations become the boxes the user sees.
// Each returns true when the result lets the action go on.

// A wrong prefix gets its box ("Data Entry Error"); a malformed reference is refused without a word.
bool reportGridRef(GridRefCheck result);

// The date faults that have words of their own ("Date Error", or "Data Entry Error" for a future date).
// True when the date was accepted; *boxShown tells the window to put the focus on txtDate.
bool reportDate(DateFault fault, bool* boxShown = nullptr);

// The grid reference's or the date's own box first, then the failing step's box ("Data Entry Error").
// *focusDate is set when the date check showed its own box.
bool reportFields(const FieldCheck& check, bool* focusDate = nullptr);

// "The Record You are Entering is For <month>" (application title); an unreadable date gets no box.
bool reportMonthRule(const MonthRuleCheck& check);

// Runs write until it succeeds, asking "File Acces Error" Retry/Cancel after each failure. False after Cancel.
bool writeWithRetry(const QString& fName, const std::function<bool()>& write);

// SaveRecords with its words: an empty set is told and left alone; a failed write may be retried.
SaveResult saveRecordsAsking(const RecordStore& grid, const QString& fName);

// readRecordFile that tells the user when the file cannot be read ("Last Record NOT Found").
bool LoadRecordFile(RecordStore& grid, const QString& fName);

} // namespace mera
