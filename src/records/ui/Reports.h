#pragma once

#include "entry/FieldChecks.h"
#include "entry/TextCheck.h"
#include "records/MonthFile.h"

#include <QString>

#include <functional>

namespace mera {

class RecordStore;
struct JournalReplay;

// The one place where the results of the checks and of the file operations become the boxes the user sees.
// Each returns true when the result lets the action go on.

// A wrong prefix gets its box ("Data Entry Error"); a malformed reference is refused without a word.
bool reportGridRef(GridRefCheck result);

// The date faults that have words of their own ("Date Error", or "Data Entry Error" for a future date).
// True when the date was accepted.
bool reportDate(DateFault fault);

// The grid reference's or the date's own box first, then the failing step's box ("Data Entry Error").
bool reportFields(const FieldCheck& check);

// "The Record You are Entering is For <month>" (application title), with the year after the month when the
// year is another; an unreadable date gets no box.
bool reportMonthRule(const MonthRuleCheck& check);

// Runs write until it succeeds, asking "File Acces Error" Retry/Cancel after each failure. False after Cancel.
bool writeWithRetry(const QString& fName, const std::function<bool()>& write);

// SaveRecords with its words: an empty set is told and left alone; a failed write may be retried.
SaveResult saveRecordsAsking(const RecordStore& grid, const QString& fName);
// "There are No Records to Save!": the grid is empty and stands for no file to be emptied.
void reportNothingToSave();

// readRecordFile that tells the user when the file cannot be read ("Last Record NOT Found"), when it holds
// nothing that reads as records or is not a file of records (false; the grid is left alone), when it ends
// part way through a line, which lines were damaged, and which records a save will change.
bool LoadRecordFile(RecordStore& grid, const QString& fName);
// The same words for a read already made (read: what readRecordFile returned); the same result.
bool reportRecordFileRead(const QString& fName, bool read, const RecordFileNotes& notes);
// Lines of a month file left out as damaged; nothing when there are none.
void reportDamagedLines(const QString& fileName, const QList<int>& lines);
// Records whose letters a save cannot keep, with each changed field before and after; once per load.
void reportChangedOnSave(const QString& fileName, const QList<RecordFileNotes::Change>& changes);
// "The File ... Holds No Records this Program Can Read": a file that is damaged or not a month file.
void reportNoRecords(const QString& fName);

enum class SaveChoice { Add, Replace, Cancel };
// Saving to a month file that exists on disk and that the records were not loaded from or saved to:
// add to it (the default), replace it, or keep it as it is.
SaveChoice askSaveOverFile(const QString& fileName);

// The old version of a month file could not be kept, so it has not been replaced.
void reportBackupFailed(const QString& fileName, const QString& backupFolder);

// Records left unsaved by a run that did not end normally: true to bring them back.
bool askRecovery(const JournalReplay& replay);

// What a save did, for the status line.
QString savedStatus(int count, const QString& fileName);

// Why the name cannot be the user name ("Data Entry Error"); true, and no box, for a usable one.
bool reportUserName(UserNameFault fault);

// "This Record Already Exists in this Set of Data" ("Duplicate Data"): an add or an edit would repeat a record.
void reportDuplicateRecord();

// The crash journal could not be written (why: the system's words), so unsaved records are not protected;
// or it can be written again.
void reportJournalProtection(bool protecting, const QString& dataFolder, const QString& why);
// A journal left by another run was not offered: it could not be read, or it holds otherUser's records. It
// was moved to keptAs (empty when it could not be moved).
void reportJournalSetAside(const QString& keptAs, const QString& otherUser);

} // namespace mera
