// Saving and loading the month file from the main window.
#include "main/ui/formData.h"

#include "main/CommandLine.h"

#include "records/Backups.h"
#include "records/MonthFile.h"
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
#include <QLabel>
#include <QStatusBar>
#include <QTableView>

namespace mera {

void formData::sizeGridColumns()
{
    // The cells keep a little room either side of their text.
    AutoSizeColumns(Grid1, this, true, true, 0, -1, 8 + 2 * RecordGridDelegate::kPadding);
}

void formData::showRecordCount()
{
    lblNum->setText(QString::number(m_store->count()));
}

void formData::showMonth()
{
    lblFileName->setText(monthInUse().fileName);
}

// Returns false, leaving the count, file name and grid untouched, when reporting the read returns
// false; otherwise the window is brought up to date with the newly loaded records.
bool formData::afterLoad(const QString& path, const OpenOutcome& opened)
{
    if (!reportRecordFileRead(path, opened.read, opened.notes))
        return false;
    showLoaded();
    return true;
}

// Count and file name first, then column widths for the new text, then the scroll, so that the
// newest record is the one in view.
void formData::showLoaded()
{
    showRecordCount();
    showMonth();
    sizeGridColumns();
    ScrollToEnd(Grid1);
}

// The session's plan gives the path and says whether there is anything to save and whether to ask
// first. Replace holds unless the user picks Add over the existing file.
SaveResult formData::saveMonthFile()
{
    const SavePlan plan = m_session->planSave();
    if (plan.nothingToSave) {
        // An emptied grid is saved only over the file its records came from.
        reportNothingToSave();
        return SaveResult::Empty;
    }
    SaveMode mode = SaveMode::Replace;
    if (plan.mustAsk) {
        switch (askSaveOverFile(GetFilenameFromPath(plan.path, true))) {
        case SaveChoice::Cancel:
            return SaveResult::Cancelled;
        case SaveChoice::Add:
            mode = SaveMode::Add;
            break;
        case SaveChoice::Replace:
            break;
        }
    }
    SaveOutcome outcome;
    // The callback returns false only for a failed write; every other status, a failed backup too,
    // counts as done for writeWithRetry.
    writeWithRetry(plan.path, [&] {
        outcome = m_session->save(plan, mode);
        return outcome.status != SaveOutcome::WriteFailed;
    });
    // An empty outcome from the save itself returns Empty without the message that an empty plan
    // gets.
    switch (outcome.status) {
    case SaveOutcome::Saved:
        break;
    case SaveOutcome::BackupFailed:
        reportBackupFailed(outcome.fileName, backupFolder(m_session->dataPath()));
        return SaveResult::Failed;
    case SaveOutcome::NotRecords:
        reportNoRecords(outcome.path);
        return SaveResult::Failed;
    case SaveOutcome::Empty:
        return SaveResult::Empty;
    case SaveOutcome::WriteFailed:
        return SaveResult::Failed;
    }
    // A merge changes what the grid holds, so the count and widths are shown again; otherwise only
    // the file name and the status line change.
    if (outcome.merged) {
        showRecordCount();
        sizeGridColumns();
    }
    showMonth();
    statusBar()->showMessage(savedStatus(outcome.written, outcome.fileName));
    return SaveResult::Saved;
}

// Empty counts as success here just as Saved does: the session is cleared and marked saved.
void formData::cmdSave_Click()
{
    const SaveResult result = saveMonthFile();
    if (result == SaveResult::Failed || result == SaveResult::Cancelled)
        return; // nothing was written: the records stay unsaved
    ClearSession();
    m_session->setSaved();
}

void formData::cmdChangeFile_Click()
{
    const QString month = cboMonth->currentText();
    const QString year = cboYear->currentText();
    // Either list being blank means no month is chosen yet, so nothing changes.
    if (month.isEmpty() || year.isEmpty())
        return;
    if (monthInUse().isMonth(month, year)) {
        MsgBox(QStringLiteral("Recorder is Already Using this Month and Year"));
        return;
    }
    // Refusing to settle the unsaved records leaves the month in use as it was.
    if (!settleUnsavedRecords())
        return;
    // The grid no longer holds the file loaded before, so opening that file again is no repeat.
    m_session->useMonth(monthOfLists());
    showRecordCount();
    sizeGridColumns();
    showMonth();
    // While the window is still being set up, the check for an existing month file is skipped.
    if (!Initialising)
        CheckForMonthFile();
    m_session->setSaved();
}

void formData::mnuOpenCurr_Click()
{
    QString path;
    // FindMonthFile fills in the path; when it returns false the unsaved records are not touched.
    if (!FindMonthFile(path)) {
        MsgBox(QStringLiteral("No Data for Current Month"));
        return;
    }
    if (!settleUnsavedRecords())
        return;
    afterLoad(path, m_session->load(path));
}

void formData::mnuOpen_Click()
{
    // Unlike the current month's file, an older file is never loaded over unsaved records, even
    // with the user's leave.
    if (m_session->UnsavedRecords()) {
        MsgBox(QStringLiteral("You Cannot Load An Old File Until") + kCrLf +
               QStringLiteral("this Data Has Been Saved or Cleared"));
        return;
    }
    const QString path = ShowOpenDialog(app().DataPath, QStringLiteral("TSV Files|*.tsv"), QStringLiteral("*.tsv"));
    if (path.isEmpty())
        return;
    // Case is ignored, so the same path in other letters also counts as already loaded.
    if (path.compare(m_session->LoadedFile(), Qt::CaseInsensitive) == 0) {
        MsgBox(QStringLiteral("This File is Already Loaded"), Buttons::Ok, QStringLiteral("Warning"));
        return;
    }
    loadChosenFile(path);
}

void formData::openMonthFile(const QString& path)
{
    // The grid shows that month already, with whatever was added to it since.
    if (path.compare(m_session->LoadedFile(), Qt::CaseInsensitive) == 0) {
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

// The read is reported, but the file's month and records are shown whatever that report says.
// OldFileLoaded stops addRecord from giving an empty store the session's header format.
void formData::loadChosenFile(const QString& path)
{
    const OpenOutcome opened = m_session->open(path);
    reportRecordFileRead(path, opened.read, opened.notes);
    showMonthOfFile(path);
    showLoaded();
    app().OldFileLoaded = true;
}

bool formData::showMonthOfFile(const QString& path)
{
    const std::optional<MonthInUse> opened = MonthInUse::fromPath(path);
    // A path that names no month leaves both lists as they were.
    if (!opened)
        return false;
    // A year before the list's first (or after today's) is added in its place, so the list can show it.
    const QString yearText = QString::number(opened->fullYear());
    if (cboYear->findText(yearText) < 0) {
        int at = 0;
        // The scan stops at the first year not below the file's, so the new item keeps the list in
        // rising order.
        while (at < cboYear->count() && cboYear->itemText(at).toInt() < opened->fullYear())
            ++at;
        // The insert alone is kept quiet; setting the current year afterwards is what sends the
        // change on.
        const QSignalBlocker block(cboYear);
        cboYear->insertItem(at, yearText);
    }
    cboYear->setCurrentText(yearText); // refills the month list
    // When the refilled month list lacks the file's month, all month names are put back without
    // signals before that month is chosen.
    if (cboMonth->findText(opened->FileMonthName) < 0) {
        const QSignalBlocker block(cboMonth);
        cboMonth->clear();
        cboMonth->addItems(MonthNames());
    }
    cboMonth->setCurrentText(opened->FileMonthName);
    return true;
}

void formData::viewFile(const QString& path)
{
    QString problem;
    // Each failed check sets its own message; only a file that passes every check is loaded into
    // the viewer.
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
    // The viewer opens modally and lives only for this call.
    viewer.exec();
}

} // namespace mera
