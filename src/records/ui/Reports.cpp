#include "records/ui/Reports.h"

#include "records/RecordJournal.h"
#include "records/RecordStore.h"
#include "records/TextFile.h"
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

bool reportDate(DateFault fault)
{
    const QString dateError = QStringLiteral("Date Error");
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
        break;
    }
    return fault == DateFault::None;
}

bool reportFields(const FieldCheck& check)
{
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
        reportDate(check.date);
        message = "You have Entered an Invalid Date!";
        break;
    case EntryStep::Number:
        message = "How Many of this Species?";
        break;
    }
    if (message)
        MsgBox(QString::fromLatin1(message), Buttons::Ok, kDataEntryError);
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
        // A full disk is not a file held by another program: the words follow the cause.
        const QString cause =
            lastWriteFault() == WriteFault::DiskFull
                ? QStringLiteral("There is No Room Left on the Disk") + kCrLf +
                      QStringLiteral(" Make Room on the Disk, and re-try")
                : QStringLiteral("It may be Locked because it open in Another application") + kCrLf +
                      QStringLiteral(" Check this, and close the file in the other application, and re-try");
        const QString message = QStringLiteral("Data cannot be Written to the File ") + fName + kCrLf + cause;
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
        reportNothingToSave();
    return result;
}

void reportNothingToSave()
{
    MsgBox(QStringLiteral("There are No Records to Save!"), Buttons::Ok, QStringLiteral("Tha Data Grid is Empty"));
}

void reportNoRecords(const QString& fName)
{
    MsgBox(noRecordsText(fName), Buttons::Ok, QStringLiteral("File Error"));
}

namespace {
// Long lists are cut: the box must fit on the screen.
constexpr int kListed = 10;

QString andMore(qsizetype listed, qsizetype all)
{
    return all > listed ? kCrLf + QStringLiteral("and %1 More").arg(all - listed) : QString();
}
} // namespace

void reportDamagedLines(const QString& fileName, const QList<int>& lines)
{
    if (lines.isEmpty())
        return;
    QStringList numbers;
    for (qsizetype i = 0; i < lines.size() && i < kListed; ++i)
        numbers << QString::number(lines[i]);
    const QString which = (lines.size() == 1 ? QStringLiteral("Line ") : QStringLiteral("Lines ")) +
                          numbers.join(QStringLiteral(", ")) +
                          (lines.size() > kListed ? QStringLiteral(" and %1 More").arg(lines.size() - kListed)
                                                  : QString());
    MsgBox(QStringLiteral("The File ") + fileName + QStringLiteral(" is Damaged at ") + which + kCrLf +
               (lines.size() == 1 ? QStringLiteral("That Line Could Not be Read and is Not in the Grid")
                                  : QStringLiteral("Those Lines Could Not be Read and Are Not in the Grid")) +
               kCrLf + QStringLiteral("The Other Records Have Been Loaded; a Save Keeps the Old File in the Backups Folder"),
           Buttons::Ok, QStringLiteral("Damaged File"));
}

void reportChangedOnSave(const QString& fileName, const QList<RecordFileNotes::Change>& changes)
{
    if (changes.isEmpty())
        return;
    QString list;
    for (qsizetype i = 0; i < changes.size() && i < kListed; ++i) {
        const QStringList before = changes[i].record.split(u'\t');
        const QStringList after = changes[i].saved.split(u'\t');
        QStringList fields;
        for (qsizetype f = 0; f < before.size() && f < after.size(); ++f) {
            if (before[f] != after[f])
                fields << before[f] + QStringLiteral(" -> ") + after[f];
        }
        list += kCrLf + QStringLiteral("Line ") + QString::number(changes[i].line) + QStringLiteral(": ") +
                fields.join(QStringLiteral("; "));
    }
    MsgBox(QStringLiteral("The File ") + fileName +
               QStringLiteral(" Holds Letters that Cannot be Saved in a Records File") + kCrLf +
               QStringLiteral("When the Records are Saved, These Will Change:") + list +
               andMore(kListed, changes.size()),
           Buttons::Ok, QStringLiteral("Letters Will Change"));
}

bool LoadRecordFile(RecordStore& grid, const QString& fName)
{
    RecordFileNotes notes;
    const bool read = readRecordFile(grid, fName, &notes);
    return reportRecordFileRead(fName, read, notes);
}

bool reportRecordFileRead(const QString& fName, bool read, const RecordFileNotes& notes)
{
    const QString name = GetFilenameFromPath(fName, true);
    if (notes.noRecords) {
        reportNoRecords(fName);
        return false;
    }
    if (notes.notMonthFile) {
        MsgBox(QStringLiteral("The File ") + name + QStringLiteral(" is Not a File of Records") + kCrLf +
                   QStringLiteral("It Has No Heading Line, and None of its Lines Holds the 14 Fields of a Record") +
                   kCrLf + QStringLiteral("It Has Not Been Loaded, and Has Been Left as it Is"),
               Buttons::Ok, QStringLiteral("File Error"));
        return false;
    }
    if (!read) {
        MsgBox(QStringLiteral("Last Record NOT Found"));
        return false;
    }
    if (notes.partialLine > 0)
        MsgBox(partialLineText(fName, notes.partialLine), Buttons::Ok, QStringLiteral("Incomplete Record"));
    reportDamagedLines(name, notes.damagedLines);
    reportChangedOnSave(name, notes.changedOnSave);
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
    const auto counted = [](int n, const QString& one, const QString& many) -> QString {
        return QString::number(n) + QLatin1Char(' ') + (n == 1 ? one : many);
    };
    QStringList parts;
    if (replay.changed > 0 || replay.deleted == 0)
        parts << counted(replay.changed, QStringLiteral("Record"), QStringLiteral("Records"));
    if (replay.deleted > 0)
        parts << counted(replay.deleted, QStringLiteral("Deletion"), QStringLiteral("Deletions"));
    const bool single = parts.size() == 1 && (replay.changed == 1 || replay.deleted == 1);
    const QString when = first == last
                             ? QString(QStringLiteral("Made at ") + first)
                             : QString(QStringLiteral("Made Between ") + first + QStringLiteral(" and ") + last);
    const QString text = QStringLiteral("MERA Recorder Did Not Close Normally Last Time") + kCrLf +
                         parts.join(QStringLiteral(" and ")) + QLatin1Char(' ') + when +
                         (single ? QStringLiteral(" Was Not Saved") : QStringLiteral(" Were Not Saved")) + kCrLf +
                         QStringLiteral("Yes will Bring Them Back Into the Grid (Still Unsaved)") + kCrLf +
                         QStringLiteral("No will Start Clean and Keep Them in the Backups Folder");
    return MsgBox(text, Buttons::YesNo, QStringLiteral("Unsaved Records Found")) == Answer::Yes;
}

QString savedStatus(int count, const QString& fileName)
{
    return QStringLiteral("Saved %1 records to %2").arg(count).arg(fileName);
}

bool reportUserName(UserNameFault fault)
{
    const QString why = QStringLiteral("Your Name is Used to Name Your Record Files") + kCrLf;
    switch (fault) {
    case UserNameFault::None:
        return true;
    case UserNameFault::Character:
        MsgBox(why + QStringLiteral("It Cannot Contain Any of These: \\ / : * ? \" < > |"), Buttons::Ok,
               kDataEntryError);
        break;
    case UserNameFault::Ends:
        MsgBox(why + QStringLiteral("It Cannot Begin With a Full Stop"),
               Buttons::Ok, kDataEntryError);
        break;
    case UserNameFault::TooLong:
        MsgBox(why + QStringLiteral("It is Too Long for a File Name; Please Enter it as Surname and Initials"),
               Buttons::Ok, kDataEntryError);
        break;
    }
    return false;
}

void reportDuplicateRecord()
{
    MsgBox(QStringLiteral("This Record Already Exists in this Set of Data") + kCrLf +
               QStringLiteral("It Cannot be Added"),
           Buttons::Ok, QStringLiteral("Duplicate Data"));
}

void reportJournalProtection(bool protecting, const QString& dataFolder, const QString& why)
{
    if (protecting) {
        MsgBox(QStringLiteral("Your Unsaved Records are Kept Safe Again in Case the Program Stops"), Buttons::Ok,
               QStringLiteral("Unsaved Records"));
        return;
    }
    MsgBox(QStringLiteral("Your Unsaved Records Can NOT be Kept Safe in Case the Program Stops") + kCrLf +
               QStringLiteral("The Folder for Your Records Cannot be Written (") + why + QStringLiteral("):") +
               kCrLf + QDir::toNativeSeparators(dataFolder) + kCrLf +
               QStringLiteral("Save Your Records as Soon as You Can"),
           Buttons::Ok, QStringLiteral("Unsaved Records"), Icon::Warning);
}

void reportJournalSetAside(const QString& keptAs, const QString& otherUser)
{
    const QString what = otherUser.isEmpty()
                             ? QStringLiteral("Unsaved Records Left Last Time Cannot be Read")
                             : QStringLiteral("Unsaved Records Left Last Time Belong to ") + otherUser;
    const QString where = keptAs.isEmpty() ? QStringLiteral("They Could Not be Moved to the Backups Folder")
                                           : QStringLiteral("They Have Been Kept in") + kCrLf +
                                                 QDir::toNativeSeparators(keptAs);
    MsgBox(what + kCrLf + where, Buttons::Ok, QStringLiteral("Unsaved Records Found"), Icon::Warning);
}

} // namespace mera
