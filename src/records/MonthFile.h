#pragma once

#include "records/RecordStore.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace mera {

// "Hart MI_March_2012.tsv": the month file of a user, month and year.
QString MakeFileName(const QString& user, const QString& month, const QString& year);

struct FileIdentity;

// The text of rows firstRow to the last, handed to take in pieces of a few hundred KB; take returns false to stop.
void forEachGridPiece(const RecordStore& grid, int firstRow, QChar separator,
                      const std::function<bool(QByteArrayView)>& take);
// The text of rows firstRow to the last, in Windows-1252, rows joined by CR LF (no break after the last).
// Row 0 is the header row, row 1 the first record.
QByteArray gridFileBytes(const RecordStore& grid, int firstRow, QChar separator);

// What SaveRecords would leave on disk, without writing it.
FileIdentity savedFileIdentity(const RecordStore& grid);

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
// Replaces the file with the header row and the records (none: the header alone), in one attempt, as
// WriteGridToFile does. beforeReplacing is told what the new file holds (savedFileIdentity) once it is
// written whole and before it takes the old one's place.
bool saveRecordFile(const RecordStore& grid, const QString& fName,
                    const std::function<void(const FileIdentity&)>& beforeReplacing);

// The file's records followed by those of grid that the file does not hold yet by the duplicate rule
// (RecordExists), into merged. False, merged untouched, when the file cannot be read.
bool mergeWithFile(const RecordStore& grid, const QString& fName, RecordStore& merged);

// What a read found beside the records, for the window to tell the user.
struct RecordFileNotes {
    // The file holds more than a header yet gives no record: damaged, or not a month file at all.
    bool noRecords = false;
    // The number of the file's last line when the file ends part way through it (no line break after
    // it); the line is kept as a record all the same. 0 when the file ends cleanly.
    int partialLine = 0;
    // Lines left out as damaged: holding a NUL byte, or longer than any record. Counted from 1.
    QList<int> damagedLines;
    // Text with no heading line and no line shaped as a record (fourteen fields): not a month file.
    bool notMonthFile = false;
    // Records of a file in UTF-8 or UTF-16 holding letters that Windows-1252 has not: a save writes
    // them as saved shows.
    struct Change {
        int line = 0;
        QString record;
        QString saved;
    };
    QList<Change> changedOnSave;
};

// No record comes near this length; a longer line is damage (lost line breaks, another kind of file).
constexpr qsizetype kLongestRecordLine = qsizetype(64) * 1024;

struct ParsedRecordFile {
    RecordRows rows;
    RecordFileNotes notes;
};

// The records of a month file's bytes. In a file that has CR LF anywhere, lines end at CR LF only and
// a lone CR or LF is part of its field (read as a space); a file without CR LF ends lines at LF or CR.
// The first line is the header and is skipped whatever it holds; so are empty lines and further copies
// of the exact header line; damaged lines are left out (notes say which); every other line is a record.
// The bytes are Windows-1252 unless they start with a UTF-8 or UTF-16 byte-order mark.
ParsedRecordFile parseRecordFile(QByteArrayView bytes);
// The same, the records keeping these bytes (which own their data) instead of a copy of them.
ParsedRecordFile parseRecordFile(const QByteArray& bytes);

// Reads a month file into the records (the header row stays). False, with the records untouched, when
// the file is missing or unreadable, or gives no records while holding more than a header (notes say so).
// identity, when given, is what FileIdentity::ofFile would tell of the file, from the bytes that were read.
bool readRecordFile(RecordStore& grid, const QString& fName, RecordFileNotes* notes = nullptr,
                    FileIdentity* identity = nullptr);

// The words a failed or partial read is told in, by the window and the command line alike (lines joined by CR LF).
QString noRecordsText(const QString& fName);
QString partialLineText(const QString& fName, int line);

// The name after the last "\" or "/"; without its extension unless keepExtension.
QString GetFilenameFromPath(const QString& path, bool keepExtension);

// "Hart MI_March_2012.tsv" gives month and year (period empty); "Hart MI_P1_March_2012.tsv" a period too.
// False, outputs untouched, for a name of another shape.
bool SplitFileName(const QString& fName, QString& period, QString& month, QString& year);

} // namespace mera
