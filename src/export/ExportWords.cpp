#include "export/ExportWords.h"

#include "records/MonthFile.h"

namespace mera {

QString exportFailureText(ExportStatus status, const QString& target)
{
    const QString name = GetFilenameFromPath(target, true);
    switch (status) {
    case ExportStatus::Written:
        return {};
    case ExportStatus::NoRecords:
        return QStringLiteral("There are No Records to Export\r\nNo File Has Been Written");
    case ExportStatus::CannotCreate:
        return QStringLiteral("The File ") + name + QStringLiteral(" Cannot be Created\r\n") +
               QStringLiteral("The File or its Folder May be Read-Only, or the Folder May Not Exist\r\n") +
               QStringLiteral("Nothing Has Been Written");
    case ExportStatus::WriteFailed:
        return QStringLiteral("The File ") + name + QStringLiteral(" Could Not be Written in Full\r\n") +
               QStringLiteral("The Disk May be Full\r\n") + QStringLiteral("Any File of That Name is as it Was");
    case ExportStatus::InUse:
        return QStringLiteral("The File ") + name + QStringLiteral(" is Held by Another Program\r\n") +
               QStringLiteral("Close it There and Export Again\r\n") + QStringLiteral("The File is as it Was");
    case ExportStatus::NoWorkbookLibrary:
        return QStringLiteral("Excel Workbooks Cannot be Written Here: the Library libxlsxwriter Could Not be "
                              "Loaded\r\nInstall it, or Export as CSV\r\nNothing Has Been Written");
    }
    return {};
}

QStringList exportNoteTexts(const ExportNotes& notes)
{
    QStringList texts;
    if (notes.withoutPosition > 0)
        texts << QString::number(notes.withoutPosition) +
                     QStringLiteral(" Record(s) Have No Usable Grid Reference (the First is Record ") +
                     QString::number(notes.firstWithoutPosition) +
                     QStringLiteral(")\r\nThey Have Been Exported With the Grid Reference as Given and No Position");
    if (notes.outsideCp1252 > 0)
        texts << QString::number(notes.outsideCp1252) +
                     QStringLiteral(" Record(s) Hold Letters Outside Windows-1252\r\n") +
                     QStringLiteral("The Export Keeps Them as They Are; a Month File Saved From Them Would Not");
    if (notes.blurred > 0)
        texts << QString::number(notes.blurred) +
                     QStringLiteral(" Record(s) of Sensitive Species Give Their Position Only to the 10 km Square");
    return texts;
}

} // namespace mera
