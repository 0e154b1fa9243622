#pragma once

#include "records/RecordStore.h"

#include <QByteArray>
#include <QString>

namespace mera {

// "Hart MI_March_2012.tsv": the month file of a user, month and year.
QString MakeFileName(const QString& user, const QString& month, const QString& year);

// The text of rows firstRow to the last, in Windows-1252, rows joined by CR LF (no break after the last).
// Row 0 is the header row, row 1 the first record.
QByteArray gridFileBytes(const RecordStore& grid, int firstRow, QChar separator);

// Mode 1 replaces the file, mode 2 appends to it, any other mode writes nothing. True when written;
// false when the write failed (one attempt) or for another mode.
bool WriteGridToFile(const RecordStore& grid, int firstRow, const QString& fName, int mode, QChar separator);

enum class SaveResult {
    Saved,
    Empty,     // no records: the file is left alone
    Failed,    // the write failed: the file is as it was
    Cancelled, // the user kept the file as it was
};

// Writes the header row and every record over the file, in one attempt.
SaveResult SaveRecords(const RecordStore& grid, const QString& fName);

// The file's records followed by those of grid that the file does not hold yet by the duplicate rule
// (RecordExists), into merged. False, merged untouched, when the file cannot be read.
bool mergeWithFile(const RecordStore& grid, const QString& fName, RecordStore& merged);

// Reads a month file into the records (the header row stays). The first line is skipped whatever it
// holds, and so are empty lines and lines starting "Vernac". False, with the records untouched, when
// the file is missing or unreadable.
bool readRecordFile(RecordStore& grid, const QString& fName);
// The records of a month file's bytes, by the rules above.
RecordRows parseRecordFile(QByteArrayView bytes);

// The name after the last "\" or "/"; without its extension unless keepExtension.
QString GetFilenameFromPath(const QString& path, bool keepExtension);

// "Hart MI_March_2012.tsv" gives month and year (period empty); "Hart MI_P1_March_2012.tsv" a period too.
// False, outputs untouched, for a name of another shape.
bool SplitFileName(const QString& fName, QString& period, QString& month, QString& year);

} // namespace mera
