// Saving and loading the month file from the main window.
#include "main/ui/formData.h"

#include "main/CommandLine.h"

#include "records/Backups.h"
#include "records/FileIdentity.h"
#include "records/MonthFile.h"
#include "records/RecordJournal.h"
#include "records/RecordStore.h"
#include "records/ui/RecordGridDelegate.h"
#include "records/ui/Reports.h"
#include "support/AppState.h"
#include "support/FileHelpers.h"
#include "support/ui/FGAutosize.h"
#include "support/ui/FileDialog.h"
#include "support/ui/MessageBox.h"
#include "windows/ui/formView.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QTableView>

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

void formData::sizeGridColumns()
{
    // The cells keep a little room either side of their text.
    AutoSizeColumns(Grid1, this, true, true, 0, -1, 8 + 2 * RecordGridDelegate::kPadding);
}

void formData::showRecordCount()
{
    lblNum->setText(QString::number(m_store->count()));
}

void formData::useMonth(const MonthInUse& month)
{
    m_month = month;
    lblFileName->setText(m_month.fileName);
}

void formData::afterLoad(const QString& path)
{
    showRecordCount();
    MonthInUse month = m_month;
    month.fileName = GetFilenameFromPath(path, true);
    useMonth(month);
    LoadedFile = path;
    m_standsFor = path;
    m_standsForIdentity = FileIdentity::ofFile(path);
    sizeGridColumns();
    ScrollToEnd(Grid1);
    setSaved();
}

void formData::setSaved()
{
    app().UnsavedRecords = false;
    if (m_journal)
        m_journal->markClean(m_standsFor, m_standsFor.isEmpty() ? FileIdentity() : m_standsForIdentity,
                             lblFileName->text());
}

SaveResult formData::saveMonthFile()
{
    QString path = monthFilePath();
    // An emptied grid is saved only over the file its records came from: its header alone then.
    if (m_store->count() == 0 && !standsForMonthFile())
        return saveRecordsAsking(*m_store, path); // says so and writes nothing
    const QString found = foundFilePath(path);
    SaveChoice choice = SaveChoice::Replace;
    if (!found.isEmpty()) {
        path = found; // a file found ignoring case is written under the name it has
        const QString name = GetFilenameFromPath(found, true);
        // A file the records were not loaded from, or one changed on disk since, is not theirs to replace
        // without asking.
        if (!sameFile(found, m_standsFor) || FileIdentity::changedOnDisk(found, m_standsForIdentity))
            choice = askSaveOverFile(name);
        if (choice == SaveChoice::Cancel)
            return SaveResult::Cancelled;
        if (!keepBackup(app().DataPath, found)) {
            reportBackupFailed(name, backupFolder(app().DataPath));
            return SaveResult::Failed;
        }
    }

    SaveResult result = SaveResult::Failed;
    int written = m_store->count();
    FileIdentity saved;
    if (choice == SaveChoice::Add) {
        // A file that reads as no records cannot be added to, and must not be taken for an empty one.
        RecordStore probe;
        RecordFileNotes notes;
        if (!readRecordFile(probe, path, &notes) && (notes.noRecords || notes.notMonthFile)) {
            dropBackup(app().DataPath, GetFilenameFromPath(path, true));
            reportNoRecords(path);
            return SaveResult::Failed;
        }
        RecordStore merged;
        writeWithRetry(path, [&] {
            if (!mergeWithFile(*m_store, path, merged))
                return false;
            saved = savedFileIdentity(merged);
            if (m_journal)
                m_journal->noteSaving(path, saved);
            result = SaveRecords(merged, path);
            return result != SaveResult::Failed;
        });
        if (result == SaveResult::Saved) {
            // The grid now shows the file as it stands, so a later save replaces it with all of them.
            written = merged.count();
            m_store->replaceRecords(merged.rows());
            showRecordCount();
            sizeGridColumns();
        }
    } else if (m_store->count() == 0) {
        saved = savedFileIdentity(*m_store);
        if (m_journal)
            m_journal->noteSaving(path, saved);
        result = writeWithRetry(path, [&] { return WriteGridToFile(*m_store, 0, path, 1, u'\t'); })
                     ? SaveResult::Saved
                     : SaveResult::Failed;
    } else {
        saved = savedFileIdentity(*m_store);
        if (m_journal)
            m_journal->noteSaving(path, saved);
        result = saveRecordsAsking(*m_store, path);
    }
    const QString fileName = GetFilenameFromPath(path, true);
    if (!found.isEmpty()) {
        // The old version joins the backups only once the new one is in its place.
        if (result == SaveResult::Saved)
            commitBackup(app().DataPath, fileName);
        else
            dropBackup(app().DataPath, fileName);
    }
    if (result != SaveResult::Saved)
        return result;
    LastSavedFile = path;
    m_standsFor = path;
    m_standsForIdentity = saved;
    m_standsForIdentity.modified = QFileInfo(path).lastModified();
    MonthInUse month = m_month;
    month.fileName = fileName;
    useMonth(month);
    statusBar()->showMessage(savedStatus(written, lblFileName->text()));
    setSaved();
    return result;
}

void formData::cmdSave_Click()
{
    const SaveResult result = saveMonthFile();
    if (result == SaveResult::Failed || result == SaveResult::Cancelled)
        return; // nothing was written: the records stay unsaved
    ClearSession();
    setSaved();
}

void formData::cmdChangeFile_Click()
{
    const QString month = cboMonth->currentText();
    const QString year = cboYear->currentText();
    if (month.isEmpty() || year.isEmpty())
        return;
    if (m_month.isMonth(month, year)) {
        MsgBox(QStringLiteral("Recorder is Already Using this Month and Year"));
        return;
    }
    if (!settleUnsavedRecords())
        return;
    emptyGrids();
    app().UnsavedRecords = false;
    // The grid no longer holds the file loaded before, so opening that file again is no repeat.
    LoadedFile.clear();
    MakeFileName();
    setSaved();
}

void formData::mnuOpenCurr_Click()
{
    QString path;
    if (!FindMonthFile(path)) {
        MsgBox(QStringLiteral("No Data for Current Month"));
        return;
    }
    if (!settleUnsavedRecords())
        return;
    if (LoadRecordFile(*m_store, path))
        afterLoad(path);
}

void formData::mnuOpen_Click()
{
    if (app().UnsavedRecords) {
        MsgBox(QStringLiteral("You Cannot Load An Old File Until") + kCrLf +
               QStringLiteral("this Data Has Been Saved or Cleared"));
        return;
    }
    const QString path = ShowOpenDialog(app().DataPath, QStringLiteral("TSV Files|*.tsv"), QStringLiteral("*.tsv"));
    if (path.isEmpty())
        return;
    if (path.compare(LoadedFile, Qt::CaseInsensitive) == 0) {
        MsgBox(QStringLiteral("This File is Already Loaded"), Buttons::Ok, QStringLiteral("Warning"));
        return;
    }
    loadChosenFile(path);
}

void formData::openMonthFile(const QString& path)
{
    // The grid shows that month already, with whatever was added to it since.
    if (path.compare(LoadedFile, Qt::CaseInsensitive) == 0) {
        raise();
        activateWindow();
        return;
    }
    if (!settleUnsavedRecords())
        return;
    loadChosenFile(path);
    raise();
    activateWindow();
}

void formData::loadChosenFile(const QString& path)
{
    emptyGrids();
    app().UnsavedRecords = false;
    const bool loaded = LoadRecordFile(*m_store, path);
    useMonthOfFile(path);
    afterLoad(path);
    if (!loaded)
        m_standsFor.clear(); // the grid stands for no file it could not read
    app().OldFileLoaded = true;
    setSaved();
}

bool formData::useMonthOfFile(const QString& path)
{
    const std::optional<MonthInUse> opened = MonthInUse::fromPath(path);
    if (!opened)
        return false;
    // A year before the list's first (or after today's) is added in its place, so the list can show it.
    const QString yearText = QString::number(opened->fullYear());
    if (cboYear->findText(yearText) < 0) {
        int at = 0;
        while (at < cboYear->count() && cboYear->itemText(at).toInt() < opened->fullYear())
            ++at;
        const QSignalBlocker block(cboYear);
        cboYear->insertItem(at, yearText);
    }
    cboYear->setCurrentText(yearText); // refills the month list
    if (cboMonth->findText(opened->FileMonthName) < 0) {
        const QSignalBlocker block(cboMonth);
        cboMonth->clear();
        cboMonth->addItems(MonthNames());
    }
    cboMonth->setCurrentText(opened->FileMonthName);
    useMonth(*opened);
    return true;
}

void formData::viewFile(const QString& path)
{
    QString problem;
    switch (checkFileToView(path)) {
    case FileToView::Ok:
        break;
    case FileToView::Missing:
        problem = QStringLiteral("The File Cannot be Found:");
        break;
    case FileToView::NotAFile:
        problem = QStringLiteral("This is Not a File of Records:");
        break;
    case FileToView::NotAMonthFile:
        problem = QStringLiteral("Only Record Files (*.tsv) can be Viewed:");
        break;
    case FileToView::Unreadable:
        problem = QStringLiteral("The File Cannot be Read:");
        break;
    }
    formView viewer(app().DataPath, this);
    if (problem.isEmpty() && !viewer.LoadFile(path))
        problem = QStringLiteral("The File Cannot be Read as Records:");
    if (!problem.isEmpty()) {
        MsgBox(problem + kCrLf + QDir::toNativeSeparators(path), Buttons::Ok, QStringLiteral("MERA Record Viewer"),
               Icon::Warning);
        return;
    }
    viewer.exec();
}

} // namespace mera
