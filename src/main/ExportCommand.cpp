#include "main/ExportCommand.h"

#include "entry/DateCheck.h"
#include "export/DatasetSettings.h"
#include "export/ExportWords.h"
#include "export/Exporter.h"
#include "export/SensitiveSpecies.h"
#include "main/Startup.h"
#include "records/MonthFile.h"
#include "records/RecordStore.h"
#include "support/AppPaths.h"
#include "support/Platform.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <memory>
#include <vector>

namespace mera {

namespace {


QString said(const QString& text)
{
    return QString::fromLatin1(kExecutable) + QStringLiteral(": ") + QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) +
           QLatin1Char('\n');
}

CommandLineOutcome exportFailed(int code, const QString& error)
{
    CommandLineOutcome outcome;
    outcome.startProgram = false;
    outcome.exitCode = code;
    outcome.error = error;
    return outcome;
}

CommandLineOutcome usage(const QString& problem)
{
    return exportFailed(2, said(problem) + QStringLiteral("Try '") + QString::fromLatin1(kExecutable) +
                         QStringLiteral(" export --help' for more information.\n"));
}

// A day as ISO (2025-03-14) or as records write it (14/03/2025).
QDate readDay(const QString& text)
{
    const QDate iso = QDate::fromString(text, Qt::ISODate);
    return iso.isValid() ? iso : parseRecordDate(text);
}

} // namespace

CommandLineOutcome runExportCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Exports the records of month files as an Excel workbook, CSV, Darwin Core for the NBN Atlas "
                       "or a BirdTrack bulk upload."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit."));
    const QCommandLineOption format({QStringLiteral("f"), QStringLiteral("format")},
                                    QStringLiteral("xlsx, csv, dwc or birdtrack."), QStringLiteral("format"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The file to write; it is replaced whole."), QStringLiteral("file"));
    const QCommandLineOption from(QStringLiteral("from"), QStringLiteral("Only records on or after this day (2025-03-14)."),
                                  QStringLiteral("date"));
    const QCommandLineOption to(QStringLiteral("to"), QStringLiteral("Only records on or before this day."),
                                QStringLiteral("date"));
    const QCommandLineOption datasetName(QStringLiteral("dataset-name"),
                                         QStringLiteral("Darwin Core: the data set's name (else as set in the program)."),
                                         QStringLiteral("name"));
    const QCommandLineOption licence(QStringLiteral("licence"), QStringLiteral("Darwin Core: CC0, CC-BY, CC-BY-NC or OGL."),
                                     QStringLiteral("licence"));
    const QCommandLineOption rightsHolder(QStringLiteral("rights-holder"),
                                          QStringLiteral("Darwin Core: who holds the rights."), QStringLiteral("name"));
    parser.addOptions({help, format, output, from, to, datasetName, licence, rightsHolder});
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("The month files (.tsv) to export."),
                                 QStringLiteral("FILE.tsv..."));

    QStringList args = arguments;
    args.removeAt(1); // "export"
    if (!parser.parse(args))
        return usage(parser.errorText());
    if (parser.isSet(help)) {
        CommandLineOutcome outcome;
        outcome.startProgram = false;
        QString text = parser.helpText();
        text.replace(0, text.indexOf(QLatin1Char('\n')),
                     QStringLiteral("Usage: ") + QString::fromLatin1(kExecutable) +
                         QStringLiteral(" export --format FORMAT [--from DATE --to DATE] -o OUT FILE.tsv..."));
        outcome.output = text;
        return outcome;
    }
    const std::optional<ExportFormat> chosen = exportFormatNamed(parser.value(format));
    if (!chosen)
        return usage(QStringLiteral("--format must be xlsx, csv, dwc or birdtrack"));
    const QString target = parser.value(output);
    if (target.isEmpty())
        return usage(QStringLiteral("name the file to write with -o"));
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return usage(QStringLiteral("name at least one month file"));
    QDate first;
    QDate last;
    for (const auto& [option, day] : {std::pair{&from, &first}, std::pair{&to, &last}}) {
        if (!parser.isSet(*option))
            continue;
        *day = readDay(parser.value(*option));
        if (!day->isValid())
            return usage(QStringLiteral("not a date: ") + parser.value(*option));
    }

    // The sensitive list lies beside the program, which Qt finds through an application object; the command runs before any.
    std::unique_ptr<QCoreApplication> application;
    int argc = 1;
    QByteArray program = QByteArray(kExecutable);
    char* argv[] = {program.data(), nullptr};
    if (!QCoreApplication::instance())
        application = std::make_unique<QCoreApplication>(argc, argv);
    DatasetInfo dataset = readDatasetInfo(GetDataPath(GetPlatform(), AppPaths::documentsDir()));
    if (parser.isSet(datasetName))
        dataset.datasetName = parser.value(datasetName);
    if (parser.isSet(licence))
        dataset.license = parser.value(licence);
    if (parser.isSet(rightsHolder))
        dataset.rightsHolder = parser.value(rightsHolder);

    QString warnings;
    std::vector<std::unique_ptr<RecordStore>> stores;
    std::vector<ExportSource> sources;
    for (const QString& given : files) {
        // The loader finds a file by its folder: a bare name is one in the current folder.
        const QString file = QFileInfo(given).absoluteFilePath();
        auto store = std::make_unique<RecordStore>();
        RecordFileNotes notes;
        const bool read = readRecordFile(*store, file, &notes);
        if (notes.noRecords)
            return exportFailed(1, warnings + said(noRecordsText(file)));
        if (!read)
            return exportFailed(1, warnings + said(file + QStringLiteral(": cannot be read")));
        if (notes.partialLine > 0)
            warnings += said(partialLineText(file, notes.partialLine));
        if (first.isValid() || last.isValid())
            sources.push_back(recordsInRange(store->rows(), first, last));
        else
            sources.push_back({&store->rows(), {}, true});
        stores.push_back(std::move(store));
    }

    SensitiveSpecies sensitive;
    sensitive.load(SensitiveSpecies::defaultFile());
    const ExportResult result = exportRecords(sources, *chosen, dataset, &sensitive, target);
    if (result.status != ExportStatus::Written)
        return exportFailed(1, warnings + said(exportFailureText(result.status, target)));
    for (const QString& note : exportNoteTexts(result.notes))
        warnings += said(note);
    CommandLineOutcome outcome;
    outcome.startProgram = false;
    outcome.error = warnings;
    outcome.output = QString::number(result.notes.records) + QStringLiteral(" records written to ") + target +
                     QLatin1Char('\n');
    return outcome;
}

} // namespace mera
