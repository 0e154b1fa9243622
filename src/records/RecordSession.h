#pragma once

#include "records/FileIdentity.h"
#include "records/MonthFile.h"
#include "records/MonthInUse.h"
#include "records/RecordJournal.h"
#include "records/RecordStore.h"
#include "records/TextFile.h"

#include <QObject>
#include <QString>

#include <memory>

namespace mera {

// How a save treats a month file that is already on disk.
enum class SaveMode {
    Replace, // the file is written with the records alone
    Add,     // the records join those of the file that it does not hold yet
};

// What a save would do, before anything is written: the window asks first when it must.
struct SavePlan {
    QString path;       // the file a save writes: the one found on disk, under its own name, when there is one
    bool exists = false;
    bool nothingToSave = false; // an emptied grid that stands for no file here: nothing is written
    // The file exists and the records were not loaded from it or saved to it, or it changed on disk since:
    // it is not theirs to replace without asking.
    bool mustAsk = false;
};

// What one attempt at a save did.
struct SaveOutcome {
    enum Status {
        Saved,
        Empty,        // no records and no file of theirs: nothing written
        WriteFailed,  // the file is as it was; another attempt may succeed
        BackupFailed, // the old version could not be kept, so the file was left alone
        NotRecords,   // Add into a file that holds no records this program reads: left alone
    };
    Status status = WriteFailed;
    QString path;     // the file written (or tried)
    QString fileName; // its name, as the month file in use now shows it
    int written = 0;  // records the file now holds
    WriteFault fault = WriteFault::None;
    bool merged = false; // Add: the set was replaced by the file's records and the new ones
};

// What a read of a month file into the set found.
struct OpenOutcome {
    bool read = false;
    RecordFileNotes notes;
};

// A journal left by a run that did not end normally.
struct RecoveryOffer {
    enum Kind {
        None,     // no journal, or one with nothing to bring back (it has been removed)
        SetAside, // not readable, or another user's: moved into the backup folder (keptAs) unread
        Offer,    // records that can be brought back: replay
    };
    Kind kind = None;
    QString keptAs;    // SetAside: where it went; empty when it could not be moved
    QString otherUser; // SetAside: whose records it held; empty for a damaged journal
    JournalContents contents;
    JournalReplay replay;
};

// The records at work and everything that says what they are: the set, the journal that keeps them safe until
// they are saved, the month in use, the file they stand for and whether they are unsaved. Its operations say
// what they did, or what needs asking, and never ask or show anything themselves: the window words them.
class RecordSession : public QObject {
    Q_OBJECT
public:
    explicit RecordSession(QObject* parent = nullptr);
    ~RecordSession() override;

    RecordStore& store() { return *m_store; }
    const RecordStore& store() const { return *m_store; }

    // The data folder the month files live in; the journal is kept there from now on.
    void start(const QString& dataPath);
    QString dataPath() const { return m_dataPath; }
    // Whose records these are: a journal of another user is not offered to this one.
    void setUser(const QString& user);
    // Null before start.
    const RecordJournal* journal() const { return m_journal.get(); }

    // The month file in use.
    const MonthInUse& month() const { return m_month; }
    void setMonth(const MonthInUse& month);
    QString monthFilePath() const;
    // The heading row an empty set takes.
    QString HeaderFormat() const { return m_headerFormat; }

    // Records are added, edited or deleted that are not on disk yet; an emptied set whose records are still in
    // its file is unsaved too.
    bool UnsavedRecords() const { return m_unsaved; }
    // The month file the records stand for: loaded from it or saved to it, not cleared since. A save replaces
    // only this file without asking.
    QString standsFor() const { return m_standsFor; }
    // True when that is the month file a save would write.
    bool standsForMonthFile() const;
    // The file last chosen to load (even when it could not be read); empty after a clear or a change of month.
    QString LoadedFile() const { return m_loadedFile; }
    // The file of the last save in this run.
    QString LastSavedFile() const { return m_lastSavedFile; }

    // The last change was undone: records left are unsaved, and so is an emptied set whose file holds records.
    void undone();
    // The records are as on disk, or the user let them go: nothing for the journal to keep.
    void setSaved();
    // The user chose to drop the unsaved records: a crash from here on does not offer them again.
    void dropUnsaved();

    // Reads path's records into the set; on success the set stands for path and is clean (on failure the set
    // is as the read left it).
    OpenOutcome load(const QString& path);
    // Empties the set and reads path, whose month becomes the month in use: a file chosen by hand.
    OpenOutcome open(const QString& path);
    // Empties the set: it stands for no file and nothing is unsaved.
    void clear();
    // Empties the set for another month.
    void useMonth(const MonthInUse& month);

    SavePlan planSave() const;
    // One attempt at saving to plan's file (Replace for a file that is not there). The old version is kept in
    // the backup folder first and joins the versions only once the new one is in place.
    SaveOutcome save(const SavePlan& plan, SaveMode mode);
    // Writes last.con, naming the file of the last save; true when there is none to name.
    bool writeLastSaved() const;
    // Before the program ends: true, with nothing left for the journal, when no record is unsaved; false when
    // there are unsaved records to ask about.
    bool quitCheck();

    // Reads the journal a run that did not end normally left, and clears away one with nothing to offer.
    RecoveryOffer findRecovery();
    // Brings the offer's records back: they are unsaved, and the journal carries on from them.
    void recover(const RecoveryOffer& offer);
    // The user did not want them: the journal is kept in the backup folder.
    void declineRecovery();

Q_SIGNALS:
    // The journal could, or could no longer, keep the unsaved records safe (why: the system's words).
    void protectionChanged(bool protecting, const QString& why);

private:
    void recordsRemoved();
    void markStandsFor(const QString& path, const FileIdentity& identity);

    std::unique_ptr<RecordStore> m_store;
    std::unique_ptr<RecordJournal> m_journal;
    QString m_dataPath;
    QString m_user;
    MonthInUse m_month;
    QString m_headerFormat;
    bool m_unsaved = false;
    QString m_standsFor;
    FileIdentity m_standsForIdentity; // what that file held when the records last agreed with it
    QString m_loadedFile;
    QString m_lastSavedFile;
};

} // namespace mera
