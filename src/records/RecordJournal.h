#pragma once

#include "records/FileIdentity.h"
#include "records/RecordStore.h"

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QObject>
#include <QString>

#include <unordered_set>
#include <vector>

namespace mera {

// One change to the records, as the journal keeps it. Records are named by an id that stays with them
// whatever is inserted or removed around them: the base file's records are 0 to baseCount - 1 in file order,
// and every record inserted after gets the next number.
struct JournalEntry {
    enum Kind { Insert, Edit, Delete, Saving };
    Kind kind = Insert;
    QDateTime when;
    qint64 id = -1;    // Insert, Edit, Delete
    qint64 after = -1; // Insert: the record it follows; -1 for the first place
    bool rare = false; // Insert, Edit
    QString line;      // Insert, Edit: the whole record as the store keeps it
    QString path;      // Saving: the file about to be replaced
    FileIdentity saved; // Saving: what that file will hold once the save is done
    qint64 end = 0;    // where the entry's line ends in the file
};

// What a journal file holds.
struct JournalContents {
    QString fileName; // the month file in use, as lblFileName names it: a plain name in the data folder
    QString user;     // whose records these are
    QString baseFile; // the file the records were loaded from or saved to; empty when none
    FileIdentity base; // what that file held then
    qint64 baseCount = 0;
    QList<JournalEntry> entries;
    qint64 headerEnd = 0;
};

enum class JournalRead {
    Missing, // no journal
    Damaged, // not a journal of ours, or its header does not hold together
    Read,
};

// The records a journal brings back.
struct JournalReplay {
    RecordRows rows;
    std::vector<qint64> ids; // each row's id
    std::unordered_set<qint64> editedBase; // base records that were edited and are still there
    qint64 nextId = 0;
    int entriesUsed = 0;   // entries before the first that does not fit (a damaged end is cut off there)
    bool usedBase = false; // the base file's records are among rows (it was given and holds what it held)
    int changed = 0;       // records added or edited and still there
    int deleted = 0;       // records of the base file deleted
    QDateTime first, last; // when the first and the last change were made
};

// Keeps the records that are not saved yet in a small hidden file in the data folder, so that a kill, a
// crash or a power cut does not lose them. Each change appends one line naming the record by its id (an
// Add costs the same however large the set); a clean state (saved, cleared, loaded, quit without saving)
// removes the file. It follows the store's signals, so every add, edit, delete and undo made through the
// store is kept. A whole replacement of the set (a load, a clear, a merge) writes nothing: each is followed
// by markClean, or by resume after a recovery.
class RecordJournal : public QObject {
    Q_OBJECT
public:
    explicit RecordJournal(const QString& dataPath, QObject* parent = nullptr);
    ~RecordJournal() override;

    static QString journalPath(const QString& dataPath);
    QString path() const { return m_path; }

    void follow(const RecordStore* store);
    // Whose records the journal keeps: a journal of another user is not offered to this one.
    void setUser(const QString& user) { m_user = user; }

    // The store's records are those of baseFile, which holds base (or there are none and baseFile is empty):
    // the journal is removed, and the next change starts a new one on top of them.
    void markClean(const QString& baseFile, const FileIdentity& base, const QString& fileName);
    // A save is about to replace path with what saved describes: if it is done and the journal is not yet
    // removed when the program dies, the next start knows the records are in that file.
    void noteSaving(const QString& path, const FileIdentity& saved);
    // Carries on with the journal on disk, whose records (replay) have been brought back into the store: its
    // base is kept when replay used it (a torn or damaged end is cut off first), otherwise the journal is
    // written afresh as records with no file behind them.
    bool resume(const JournalContents& contents, const JournalReplay& replay);
    // Moves the journal on disk into the backup folder, for a user who chose not to bring its records back
    // and for a journal that cannot be read. The path it was kept under; empty when it could not be moved.
    QString keepAsBackup();

    // False while the changes cannot be written (a full disk, a folder that cannot be written): unsaved
    // records are then not kept safe. protectionChanged tells each change of it.
    bool isProtecting() const { return !m_failed; }
    // The system's words for the last failure.
    QString failure() const { return m_failure; }

    static JournalRead read(const QString& path, JournalContents& contents);
    // The same for a journal's bytes.
    static JournalRead parse(QByteArrayView bytes, JournalContents& contents);
    // The records of contents, started from base (the base file's records) when it is given and has as many;
    // the caller gives it only when the file still holds what contents.base describes.
    static JournalReplay replay(const JournalContents& contents, const RecordRows* base);
    // True when the journal's last entry is a save that did reach the disk: its records are in that file.
    static bool savedSince(const JournalContents& contents);

Q_SIGNALS:
    void protectionChanged(bool protecting);

private:
    void recordsAdded(int first, int last);
    void fieldEdited(int row, int col);
    void recordsRemoved(int first, int last);
    void recordsReplaced();

    // The store's records are all there is on top of baseFile (none: records of no file), each its own id.
    void startOver(const QString& baseFile, const FileIdentity& base);
    void write(const QByteArray& lines);
    // Writes the journal afresh: its header and lines that bring the base file's records to the store's.
    bool rewrite();
    QByteArray headerBytes() const;
    QByteArray insertLine(int row, const QDateTime& when) const;
    void setFailed(bool failed, const QString& why);

    QString m_dataPath;
    QString m_path;
    QString m_user;
    const RecordStore* m_store = nullptr;
    QFile m_file;
    QString m_baseFile;
    FileIdentity m_base;
    QString m_fileName;
    qint64 m_baseCount = 0;
    std::vector<qint64> m_ids; // the id of each row of the store
    std::unordered_set<qint64> m_editedBase;
    qint64 m_nextId = 0;
    bool m_stale = false; // the set was replaced since the file was last written: a change rewrites it
    bool m_failed = false;
    QString m_failure;
};

} // namespace mera
