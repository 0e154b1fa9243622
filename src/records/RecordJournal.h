#pragma once

#include "records/RecordStore.h"

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace mera {

// One change to the records, as the journal keeps it.
struct JournalEntry {
    enum Kind { Add, Edit, Delete };
    Kind kind = Add;
    QDateTime when;
    int row = 0;        // Edit, Delete: the row changed or the first row removed
    int lastRow = 0;    // Delete: the last row removed
    int col = 0;        // Edit
    QString text;       // Edit: the new text
    QStringList fields; // Add
    bool rare = false;  // Add
};

// What a journal file holds.
struct JournalContents {
    QString fileName;  // the month file in use, as lblFileName names it
    QString baseFile;  // the file the records were loaded from or saved to; empty when none
    int baseCount = 0; // how many records that file gave
    QList<JournalEntry> entries;
};

// The records a journal brings back.
struct JournalReplay {
    RecordRows rows;
    bool usedBase = false; // the base file's records are among rows (they were read and still agree)
    int changed = 0;       // records added or edited and still there
    int deleted = 0;       // records of the base file deleted
    QDateTime first, last; // when the first and the last change were made
};

// Keeps the records that are not saved yet in a small hidden file in the data folder, so that a kill, a
// crash or a power cut does not lose them. Each change appends one line (an Add costs the same however
// large the set); a clean state (saved, cleared, loaded, quit without saving) removes the file. It follows
// the store's signals, so every add, edit and delete made through the store is kept.
class RecordJournal : public QObject {
    Q_OBJECT
public:
    explicit RecordJournal(const QString& dataPath, QObject* parent = nullptr);
    ~RecordJournal() override;

    static QString journalPath(const QString& dataPath);
    QString path() const { return m_path; }

    void follow(const RecordStore* store);

    // The records agree with baseFile (or there are none): the journal is removed, and the next change starts
    // a new one on top of that file's baseCount records (the store's count now).
    void markClean(const QString& baseFile, const QString& fileName);
    // Carries on with the journal on disk, whose records have been brought back into the store: its base was
    // used when usedBase, otherwise the store is written out afresh.
    bool resume(const JournalContents& contents, bool usedBase);
    // Moves the journal on disk into the backup folder, for a user who chose not to bring its records back.
    bool keepAsBackup();

    // The changes; the store's signals call them, and code that changes the records some other way can too.
    void recordsAdded(int first, int last);
    void fieldEdited(int row, int col);
    void recordsDeleted(int first, int last);
    // The whole set was replaced while changes were unsaved: the journal is written afresh.
    void recordsReplaced();

    // A write to the journal failed since it was last clean.
    bool failed() const { return m_failed; }

    static bool read(const QString& path, JournalContents& contents);
    // The records of contents, started from base (the base file's records) when it is given and agrees.
    static JournalReplay replay(const JournalContents& contents, const RecordRows* base);

private:
    bool start(const QString& baseFile, int baseCount);
    void writeLine(const QString& line);
    void appendAdd(int row, const QDateTime& when);

    QString m_dataPath;
    QString m_path;
    const RecordStore* m_store = nullptr;
    QFile m_file;
    QString m_baseFile;
    QString m_fileName;
    int m_baseCount = 0;
    bool m_failed = false;
};

} // namespace mera
