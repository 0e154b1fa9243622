// Saving and loading the month file from the main window.
#include "main/ui/formData.h"

#include "main/AppState.h"
#include "records/MonthFile.h"
#include "records/RecordStore.h"
#include "records/ui/RecordGridDelegate.h"
#include "support/MessageBox.h"
#include "support/ui/FGAutosize.h"
#include "support/ui/FileDialog.h"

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
    RecordCount = m_store->count();
    lblNum->setText(QString::number(RecordCount));
}

void formData::afterLoad(const QString& path)
{
    showRecordCount();
    lblFileName->setText(GetFilenameFromPath(path, true));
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
    if (year.compare(QString::number(FileYear + 2000), Qt::CaseInsensitive) == 0 &&
        month.compare(FileMonthName, Qt::CaseInsensitive) == 0) {
        MsgBox(QStringLiteral("Recorder is Already Using this Month and Year"));
        return;
    }
    if (!settleUnsavedRecords())
        return;
    const int monthIndex = cboMonth->currentIndex();
    emptyGrids();
    app().UnsavedRecords = false;
    MakeFileName();
    FileMonth = monthIndex + 1;
    FileMonthName = MonthNames().value(monthIndex, month);
    FileYear = year.toInt() - 2000;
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
    if (LoadRecordFile(*m_store, path))
        m_gridFile = path;
    showRecordCount();
    lblFileName->setText(GetFilenameFromPath(path, true));

    QString period, month, year;
    if (SplitFileName(path, period, month, year)) {
        cboYear->setCurrentText(year);
        cboMonth->setCurrentText(month);
        FileMonthName = month;
        FileYear = year.toInt() - 2000;
        // The month rule must follow the opened file, or its own month's records could not be added.
        for (int i = 0; i < MonthNames().size(); ++i) {
            if (MonthNames().at(i).compare(month, Qt::CaseInsensitive) == 0)
                FileMonth = i + 1;
        }
    }
    LoadedFile = path;
    sizeGridColumns();
    ScrollToEnd(Grid1);
    app().OldFileLoaded = true;
}

} // namespace mera
