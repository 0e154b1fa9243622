// Saving and loading the month file from the main window.
#include "main/ui/formData.h"

#include "records/MonthFile.h"
#include "records/RecordStore.h"
#include "records/ui/RecordGridDelegate.h"
#include "records/ui/Reports.h"
#include "support/AppState.h"
#include "support/ui/FGAutosize.h"
#include "support/ui/FileDialog.h"
#include "support/ui/MessageBox.h"

#include <QComboBox>
#include <QLabel>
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
    m_gridFile = path;
    sizeGridColumns();
    ScrollToEnd(Grid1);
}

void formData::cmdSave_Click()
{
    const QString path = monthFilePath();
    const SaveResult result = saveMonthFile();
    if (result == SaveResult::Failed)
        return; // nothing was written: the records stay unsaved
    if (result == SaveResult::Saved)
        LastSavedFile = path;
    ClearSession();
    app().UnsavedRecords = false;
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
    MakeFileName();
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
    if (LoadRecordFile(*m_store, path)) {
        app().UnsavedRecords = false;
        afterLoad(path);
    }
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
    emptyGrids();
    app().UnsavedRecords = false;
    const bool loaded = LoadRecordFile(*m_store, path);
    if (std::optional<MonthInUse> opened = MonthInUse::fromPath(path)) {
        cboYear->setCurrentText(QString::number(opened->fullYear()));
        cboMonth->setCurrentText(opened->FileMonthName);
        // The month rule must follow the opened file, or its own month's records could not be added.
        if (opened->FileMonth == 0)
            opened->FileMonth = m_month.FileMonth;
        useMonth(*opened);
    }
    afterLoad(path);
    // A file that could not be read is not what the grid stands for: saving the empty grid must not
    // write over it.
    if (!loaded)
        m_gridFile.clear();
    app().OldFileLoaded = true;
}

} // namespace mera
