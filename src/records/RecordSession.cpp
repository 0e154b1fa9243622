#include "records/RecordSession.h"

#include "records/Backups.h"
#include "support/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mera {

namespace {
bool sameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}
} // namespace

RecordSession::RecordSession(QObject* parent)
    : QObject(parent)
    , m_store(std::make_unique<RecordStore>())
    , m_headerFormat(RecordStore::defaultHeaderFormat())
{
    // Whatever changes a record through the store leaves the set unsaved; a load, a clear or a merge replaces
    // the whole set and says for itself what it is.
    connect(m_store.get(), &RecordStore::recordsInserted, this, [this] { m_unsaved = true; });
    connect(m_store.get(), &RecordStore::fieldChanged, this, [this] { m_unsaved = true; });
    connect(m_store.get(), &RecordStore::recordsRemoved, this, [this] { recordsRemoved(); });
}

RecordSession::~RecordSession()
{
    // The journal stops following before the store goes.
    m_journal.reset();
}

void RecordSession::start(const QString& dataPath)
{
    m_dataPath = dataPath;
    m_journal = std::make_unique<RecordJournal>(dataPath);
    m_journal->setUser(m_user);
    m_journal->follow(m_store.get());
    connect(m_journal.get(), &RecordJournal::protectionChanged, this,
            [this](bool protecting) { Q_EMIT protectionChanged(protecting, m_journal->failure()); });
}

void RecordSession::setUser(const QString& user)
{
    m_user = user;
    if (m_journal)
        m_journal->setUser(user);
}

void RecordSession::setMonth(const MonthInUse& month)
{
    m_month = month;
}

QString RecordSession::monthFilePath() const
{
    return m_dataPath + QLatin1Char('/') + m_month.fileName;
}

bool RecordSession::standsForMonthFile() const
{
    return !m_standsFor.isEmpty() &&
           QDir::cleanPath(m_standsFor).compare(QDir::cleanPath(monthFilePath()), Qt::CaseInsensitive) == 0;
}

void RecordSession::recordsRemoved()
{
    // Emptying a set of unsaved records leaves it unsaved: Quit still asks, and an undo can bring them back.
    m_unsaved = m_unsaved || m_store->count() > 0 || standsForMonthFile();
}

void RecordSession::undone()
{
    m_unsaved = m_store->count() > 0 || standsForMonthFile();
}

void RecordSession::setSaved()
{
    m_unsaved = false;
    if (m_journal)
        m_journal->markClean(m_standsFor, m_standsFor.isEmpty() ? FileIdentity() : m_standsForIdentity,
                             m_month.fileName);
}

void RecordSession::dropUnsaved()
{
    if (m_journal)
        m_journal->markClean(QString(), FileIdentity(), m_month.fileName);
}

void RecordSession::markStandsFor(const QString& path, const FileIdentity& identity)
{
    m_standsFor = path;
    m_standsForIdentity = identity;
}

OpenOutcome RecordSession::load(const QString& path)
{
    OpenOutcome outcome;
    FileIdentity identity;
    outcome.read = readRecordFile(*m_store, path, &outcome.notes, &identity) && !outcome.notes.noRecords &&
                   !outcome.notes.notMonthFile;
    if (!outcome.read)
        return outcome;
    m_month.fileName = GetFilenameFromPath(path, true);
    m_loadedFile = path;
    markStandsFor(path, identity);
    setSaved();
    return outcome;
}

OpenOutcome RecordSession::open(const QString& path)
{
    clear();
    OpenOutcome outcome;
    FileIdentity identity;
    outcome.read = readRecordFile(*m_store, path, &outcome.notes, &identity) && !outcome.notes.noRecords &&
                   !outcome.notes.notMonthFile;
    if (const std::optional<MonthInUse> opened = MonthInUse::fromPath(path))
        m_month = *opened;
    m_month.fileName = GetFilenameFromPath(path, true);
    m_loadedFile = path;
    // The set stands for no file it could not read.
    if (outcome.read)
        markStandsFor(path, identity);
    setSaved();
    return outcome;
}

void RecordSession::clear()
{
    m_standsFor.clear();
    m_store->clear();
    m_store->applyHeaderFormat(m_headerFormat);
    m_loadedFile.clear();
    setSaved();
}

void RecordSession::useMonth(const MonthInUse& month)
{
    clear();
    m_month = month;
    setSaved();
}

SavePlan RecordSession::planSave() const
{
    SavePlan plan;
    plan.path = monthFilePath();
    // An emptied set is saved only over the file its records came from: its header alone then.
    if (m_store->count() == 0 && !standsForMonthFile()) {
        plan.nothingToSave = true;
        return plan;
    }
    const QString found = foundFilePath(plan.path);
    if (found.isEmpty())
        return plan;
    plan.path = found; // a file found ignoring case is written under the name it has
    plan.exists = true;
    plan.mustAsk = !sameFile(found, m_standsFor) || FileIdentity::changedOnDisk(found, m_standsForIdentity);
    return plan;
}

SaveOutcome RecordSession::save(const SavePlan& plan, SaveMode mode)
{
    SaveOutcome outcome;
    outcome.path = plan.path;
    outcome.fileName = GetFilenameFromPath(plan.path, true);
    if (plan.nothingToSave) {
        outcome.status = SaveOutcome::Empty;
        return outcome;
    }
    if (!plan.exists)
        mode = SaveMode::Replace;
    if (plan.exists && !keepBackup(m_dataPath, plan.path)) {
        outcome.status = SaveOutcome::BackupFailed;
        return outcome;
    }

    bool written = false;
    FileIdentity saved;
    // The journal learns what the file will hold before it replaces the old one.
    const auto noteSaving = [&](const FileIdentity& identity) {
        saved = identity;
        if (m_journal)
            m_journal->noteSaving(plan.path, saved);
    };
    RecordStore merged;
    if (mode == SaveMode::Add) {
        // A file that reads as no records cannot be added to, and must not be taken for an empty one.
        RecordStore probe;
        RecordFileNotes notes;
        if (!readRecordFile(probe, plan.path, &notes) && (notes.noRecords || notes.notMonthFile)) {
            dropBackup(m_dataPath, outcome.fileName);
            outcome.status = SaveOutcome::NotRecords;
            return outcome;
        }
        if (mergeWithFile(*m_store, plan.path, merged))
            written = merged.count() > 0 && saveRecordFile(merged, plan.path, noteSaving);
    } else {
        written = saveRecordFile(*m_store, plan.path, noteSaving);
    }
    // The old version joins the backups only once the new one is in its place.
    if (plan.exists) {
        if (written)
            commitBackup(m_dataPath, outcome.fileName);
        else
            dropBackup(m_dataPath, outcome.fileName);
    }
    if (!written) {
        outcome.fault = lastWriteFault();
        outcome.status = SaveOutcome::WriteFailed;
        return outcome;
    }

    outcome.status = SaveOutcome::Saved;
    outcome.written = m_store->count();
    if (mode == SaveMode::Add) {
        // The set now holds the file as it stands, so a later save replaces it with all of them.
        outcome.written = merged.count();
        outcome.merged = true;
        m_store->replaceRecords(merged.rows());
    }
    m_lastSavedFile = plan.path;
    saved.modified = QFileInfo(plan.path).lastModified();
    markStandsFor(plan.path, saved);
    m_month.fileName = outcome.fileName;
    setSaved();
    return outcome;
}

bool RecordSession::writeLastSaved() const
{
    if (m_lastSavedFile.isEmpty())
        return true;
    return WriteTextFile(QDir::toNativeSeparators(m_lastSavedFile), m_dataPath + QStringLiteral("/last.con"),
                         true);
}

bool RecordSession::quitCheck()
{
    if (m_unsaved)
        return false;
    setSaved();
    return true;
}

RecoveryOffer RecordSession::findRecovery()
{
    RecoveryOffer offer;
    const QString path = RecordJournal::journalPath(m_dataPath);
    const JournalRead read = RecordJournal::read(path, offer.contents);
    if (read == JournalRead::Missing)
        return offer;
    // Not ours to read, or another user's records: not ours to delete either, nor to mix into this user's file.
    if (read == JournalRead::Damaged || offer.contents.user != m_user) {
        offer.kind = RecoveryOffer::SetAside;
        offer.keptAs = m_journal->keepAsBackup();
        if (read != JournalRead::Damaged)
            offer.otherUser = offer.contents.user;
        return offer;
    }
    if (RecordJournal::savedSince(offer.contents)) {
        QFile::remove(path); // the save that ended it reached the disk
        return offer;
    }
    // The base file's records are used only while it holds exactly what it held when they were loaded or saved.
    RecordStore base;
    const JournalContents& contents = offer.contents;
    const bool haveBase = !contents.baseFile.isEmpty() &&
                          FileIdentity::ofFile(contents.baseFile).sameContent(contents.base) &&
                          readRecordFile(base, contents.baseFile);
    offer.replay = RecordJournal::replay(contents, haveBase ? &base.rows() : nullptr);
    if (offer.replay.changed == 0 && offer.replay.deleted == 0) {
        QFile::remove(path); // nothing was changed after the last clean state
        return offer;
    }
    offer.kind = RecoveryOffer::Offer;
    return offer;
}

void RecordSession::recover(const RecoveryOffer& offer)
{
    const JournalContents& contents = offer.contents;
    const JournalReplay& replay = offer.replay;
    if (const std::optional<MonthInUse> month = MonthInUse::fromPath(contents.fileName))
        m_month = *month;
    else
        m_month.fileName = contents.fileName;
    m_store->replaceRecords(replay.rows);
    if (replay.usedBase)
        markStandsFor(contents.baseFile, contents.base);
    else
        markStandsFor(QString(), FileIdentity());
    m_loadedFile = m_standsFor;
    m_journal->resume(contents, replay);
    m_unsaved = true;
}

void RecordSession::declineRecovery()
{
    m_journal->keepAsBackup();
}

} // namespace mera
