#include "records/ui/Reports.h"

#include "records/RecordJournal.h"
#include "records/RecordStore.h"
#include "support/AppState.h"
#include "support/ui/MessageBox.h"

#include <QDir>

namespace mera {

bool reportGridRef(GridRefCheck result)
{
    if (result == GridRefCheck::RefusedPrefix)
        MsgBox(QStringLiteral("Only the Grid Prefix Letter 'SK', 'SP' and 'TF' are permitted.") + kCrLf +
                   QStringLiteral("The Grid Reference is Invalid"),
               Buttons::Ok, kDataEntryError);
    return result == GridRefCheck::Accepted;
}

bool reportDate(DateFault fault, bool* boxShown)
{
    const QString dateError = QStringLiteral("Date Error");
    bool shown = true;
    switch (fault) {
    case DateFault::Separators:
        MsgBox(QStringLiteral("Not a Valid Date, Seperators Wrong"), Buttons::Ok, dateError);
        break;
    case DateFault::Month:
        MsgBox(QStringLiteral("Invalid Month"), Buttons::Ok, dateError);
        break;
    case DateFault::Days:
        MsgBox(QStringLiteral("Invalid Number of Days in Month"), Buttons::Ok, dateError);
        break;
    case DateFault::Future:
        MsgBox(QStringLiteral("Selected Date is In the Future!") + kCrLf + QStringLiteral("Please Re-Enter It"),
               Buttons::Ok, kDataEntryError);
        break;
    case DateFault::None:
    case DateFault::Blank:
    case DateFault::NotADate:
        shown = false;
        break;
    }
    if (boxShown)
        *boxShown = shown;
    return fault == DateFault::None;
}

bool reportFields(const FieldCheck& check, bool* focusDate)
{
    bool dateBox = false;
    const char* message = nullptr;
    switch (check.failed) {
    case EntryStep::Passed:
        break;
    case EntryStep::Species:
        message = "You have not Entered a Species!";
        break;
    case EntryStep::Latin:
        message = "You have not Entered a Latin Name!";
        break;
    case EntryStep::Site:
        message = "You have not Entered a Site!";
        break;
    case EntryStep::GridRef:
        reportGridRef(check.gridRef);
        message = "You have not Entered a Valid Grid Reference!";
        break;
    case EntryStep::DateMissing:
        message = "You Must Supply a Date for Your Record";
        break;
    case EntryStep::DateInvalid:
        reportDate(check.date, &dateBox);
        message = "You have Entered an Invalid Date!";
        break;
    case EntryStep::Number:
        message = "How Many of this Species?";
        break;
    }
    if (message)
        MsgBox(QString::fromLatin1(message), Buttons::Ok, kDataEntryError);
    if (focusDate)
        *focusDate = dateBox;
    return check.ok();
}

bool reportMonthRule(const MonthRuleCheck& check)
{
    if (!check.ok && check.recordMonth >= 1 && check.recordMonth <= 12) {
        // The year is named only when it is the year that differs from the file's.
        QString month = MonthNames().at(check.recordMonth - 1);
        if (check.recordYear != 0)
            month += QLatin1Char(' ') + QString::number(check.recordYear);
        MsgBox(QStringLiteral("The Record You are Entering is For ") + month + kCrLf +
               QStringLiteral("Please Choose That Month for this Record"));
    }
    return check.ok;
}

bool writeWithRetry(const QString& fName, const std::function<bool()>& write)
{
    while (!write()) {
        const QString message = QStringLiteral("Data cannot be Written to the File ") + fName + kCrLf +
                                QStringLiteral("It may be Locked because it open in Another application") + kCrLf +
                                QStringLiteral(" Check this, and close the file in the other application, and re-try");
        if (MsgBox(message, Buttons::RetryCancel, QStringLiteral("File Acces Error")) != Answer::Retry)
            return false;
    }
    return true;
}

SaveResult saveRecordsAsking(const RecordStore& grid, const QString& fName)
{
    SaveResult result = SaveResult::Failed;
    writeWithRetry(fName, [&] {
        result = SaveRecords(grid, fName);
        return result != SaveResult::Failed;
    });
    if (result == SaveResult::Empty)
        MsgBox(QStringLiteral("There are No Records to Save!"), Buttons::Ok, QStringLiteral("Tha Data Grid is Empty"));
    return result;
}

void reportNoRecords(const QString& fName)
{
    MsgBox(noRecordsText(fName), Buttons::Ok, QStringLiteral("File Error"));
}

bool LoadRecordFile(RecordStore& grid, const QString& fName)
{
    RecordFileNotes notes;
    const bool read = readRecordFile(grid, fName, &notes);
    if (notes.noRecords) {
        reportNoRecords(fName);
        return false;
    }
    if (!read) {
        MsgBox(QStringLiteral("Last Record NOT Found"));
        return false;
    }
    if (notes.partialLine > 0)
        MsgBox(partialLineText(fName, notes.partialLine), Buttons::Ok, QStringLiteral("Incomplete Record"));
    return true;
}

SaveChoice askSaveOverFile(const QString& fileName)
{
    Message message;
    message.text = QStringLiteral("The File ") + fileName + QStringLiteral(" Already Exists") + kCrLf +
                   QStringLiteral("Add will Add These Records to Those Already in the File") + kCrLf +
                   QStringLiteral("Replace will Replace the File With These Records Only") + kCrLf +
                   QStringLiteral("Cancel will Stop the Save");
    message.title = QStringLiteral("Save to Existing File");
    message.buttons = Buttons::YesNoCancel;
    message.buttonTexts = {QStringLiteral("Add"), QStringLiteral("Replace"), QStringLiteral("Cancel")};
    switch (MsgBox(message)) {
    case Answer::Yes:
        return SaveChoice::Add;
    case Answer::No:
        return SaveChoice::Replace;
    default:
        return SaveChoice::Cancel;
    }
}

void reportBackupFailed(const QString& fileName, const QString& backupFolder)
{
    MsgBox(QStringLiteral("A Copy of the Old File ") + fileName + QStringLiteral(" Cannot be Kept in") + kCrLf +
               QDir::toNativeSeparators(backupFolder) + kCrLf +
               QStringLiteral("The File Has Not been Changed and Your Records are NOT Saved"),
           Buttons::Ok, QStringLiteral("File Acces Error"));
}

bool askRecovery(const JournalReplay& replay)
{
    const QString format = QStringLiteral("dd/MM/yyyy HH:mm");
    const QString first = replay.first.toString(format);
    const QString last = replay.last.toString(format);
    QString what = QString::number(replay.changed) +
                   (replay.changed == 1 ? QStringLiteral(" Record") : QStringLiteral(" Records"));
    if (replay.deleted > 0)
        what += QStringLiteral(" and ") + QString::number(replay.deleted) +
                (replay.deleted == 1 ? QStringLiteral(" Deletion") : QStringLiteral(" Deletions"));
    const QString when = first == last
                             ? QString(QStringLiteral("Made at ") + first)
                             : QString(QStringLiteral("Made Between ") + first + QStringLiteral(" and ") + last);
    const QString text = QStringLiteral("MERA Recorder Did Not Close Normally Last Time") + kCrLf + what +
                         QLatin1Char(' ') + when + QStringLiteral(" Were Not Saved") + kCrLf +
                         QStringLiteral("Yes will Bring Them Back Into the Grid (Still Unsaved)") + kCrLf +
                         QStringLiteral("No will Start Clean and Keep Them in the Backups Folder");
    return MsgBox(text, Buttons::YesNo, QStringLiteral("Unsaved Records Found")) == Answer::Yes;
}

QString savedStatus(int count, const QString& fileName)
{
    return QStringLiteral("Saved %1 records to %2").arg(count).arg(fileName);
}

} // namespace mera
