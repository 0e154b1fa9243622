#include "main/CommandLine.h"

#include "MeraVersion.h"
#include "gridref/GridReference.h"
#include "main/ExportCommand.h"
#include "main/LibraryCommands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace mera {

namespace {

// Qt's application objects read these themselves; they must not count as unknown here.
void addQtOptions(QCommandLineParser& parser)
{
    const auto hidden = [&parser](const char* name, const char* valueName) {
        QCommandLineOption option(QString::fromLatin1(name), QString(),
                                  valueName ? QString::fromLatin1(valueName) : QString());
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    };
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                             "qwindowicon", "qwindowtitle", "session", "display", "geometry", "style", "stylesheet"})
        hidden(name, "value");
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb"})
        hidden(name, nullptr);
}

QString usageError(const QString& problem)
{
    const QString program = QString::fromLatin1(kExecutable);
    return program + QStringLiteral(": ") + problem + QLatin1Char('\n') + QStringLiteral("Try '") + program +
           QStringLiteral(" --help' for more information.\n");
}

constexpr QLatin1String kGridRefCommand("gridref");

QString gridRefUsage()
{
    const DatumChange& datum = datumChange();
    QString positions = datum.available ? QStringLiteral("Positions are WGS84, by ") + datum.name : datum.name;
    if (datum.available && datum.accuracyMetres > 0)
        positions += QStringLiteral(", which EPSG rates to %1 m").arg(datum.accuracyMetres);
    // Without Ordnance Survey's grid PROJ can only fit one Helmert transformation to the whole country.
    if (datum.available && !datum.name.contains(QLatin1String("OSTN15")))
        positions += QStringLiteral("; the OSTN15 grid is not installed, so it is a Helmert transformation");
    return QStringLiteral("Usage: ") + QString::fromLatin1(kExecutable) +
           QStringLiteral(" gridref REFERENCE...\n"
                          "Prints one line a reference, tab-separated: the reference as given, as read, its precision\n"
                          "in metres, its 10 km square, tetrad and 1 km square, the south-west corner and the centre\n"
                          "on the national grid (easting, northing), and the centre's latitude and longitude.\n"
                          "A reference that cannot be read gives the reference and \"error: \" with the reason.\n") +
           positions + QStringLiteral(".\n");
}

QString gridRefLine(const QString& input)
{
    const GridReference ref = GridReference::parse(input);
    if (!ref.isValid())
        return input + QStringLiteral("\terror: ") + gridRefFaultText(ref.fault()) + QLatin1Char('\n');
    const GridPoint corner = ref.southWest();
    const GridPoint centre = ref.centre();
    const std::optional<LatLon> position = ref.wgs84();
    const QStringList fields{input,
                             ref.text(),
                             QString::number(ref.precision()),
                             ref.tenKmSquare(),
                             ref.tetrad(),
                             ref.oneKmSquare(),
                             QString::number(corner.easting, 'f', 0),
                             QString::number(corner.northing, 'f', 0),
                             QString::number(centre.easting, 'f', 1),
                             QString::number(centre.northing, 'f', 1),
                             position ? QString::number(position->latitude, 'f', 6) : QString(),
                             position ? QString::number(position->longitude, 'f', 6) : QString()};
    return fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

// One line a reference on standard output; exit code 1 when any could not be read.
CommandLineOutcome gridRefCommand(const QStringList& references)
{
    CommandLineOutcome outcome;
    outcome.startProgram = false;
    if (references.isEmpty()) {
        outcome.exitCode = 2;
        outcome.error = gridRefUsage();
        return outcome;
    }
    for (const QString& reference : references) {
        outcome.output += gridRefLine(reference);
        if (!GridReference::parse(reference).isValid())
            outcome.exitCode = 1;
    }
    return outcome;
}

} // namespace

CommandLineOutcome parseCommandLine(const QStringList& arguments)
{
    if (arguments.size() > 1 && arguments.at(1) == QLatin1String("export"))
        return runExportCommand(arguments);
    if (isLibraryCommand(arguments))
        return runLibraryCommand(arguments);
    QCommandLineParser parser;
    // Qt's own options come with one dash (-platform offscreen); read them as words, not letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Records wildlife sightings and saves each month's records for the recording society.\n"
                       "Records are kept in \"MERA DB Records\" in your Documents folder.\n\n"
                       "mera-recorder gridref REFERENCE... prints what each grid reference names, one a line.\n"
                       "mera-recorder export --help tells how to export month files without a window."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the program's version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    addQtOptions(parser);

    CommandLineOutcome outcome;
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A month file (*.tsv) to show in the record viewer, read-only."),
                                 QStringLiteral("[FILE]"));
    const bool parsed = parser.parse(arguments);
    if (parsed && !parser.isSet(help) && !parser.isSet(version) && !parser.positionalArguments().isEmpty() &&
        parser.positionalArguments().constFirst() == kGridRefCommand)
        return gridRefCommand(parser.positionalArguments().mid(1));
    if (!parsed || parser.positionalArguments().size() > 1) {
        outcome.startProgram = false;
        outcome.exitCode = 2;
        outcome.error =
            usageError(parsed ? QStringLiteral("Unexpected argument '") + parser.positionalArguments().at(1) +
                                    QStringLiteral("': the program opens one file at a time.")
                              : parser.errorText());
        return outcome;
    }
    if (!parser.positionalArguments().isEmpty())
        outcome.fileToView = QFileInfo(parser.positionalArguments().constFirst()).absoluteFilePath();
    if (parser.isSet(help)) {
        outcome.startProgram = false;
        // Without an application object Qt cannot name the program in the usage line.
        QString text = parser.helpText();
        const qsizetype firstLineEnd = text.indexOf(QLatin1Char('\n'));
        text.replace(0, firstLineEnd,
                     QStringLiteral("Usage: ") + QString::fromLatin1(kExecutable) + QStringLiteral(" [options] [FILE]"));
        outcome.output = text + libraryCommandsHelp();
    } else if (parser.isSet(version)) {
        outcome.startProgram = false;
        outcome.output = QStringLiteral("MERA Recorder " MERA_VERSION_STRING "\n");
    }
    return outcome;
}

void setApplicationIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("MERA Recorder"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MERA_VERSION_STRING));
    QCoreApplication::setOrganizationName(QStringLiteral("MERA"));
}

FileToView checkFileToView(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return FileToView::Missing;
    // A link is judged by what it points to.
    if (!file.isFile())
        return FileToView::NotAFile;
    if (file.suffix().compare(QStringLiteral("tsv"), Qt::CaseInsensitive) != 0)
        return FileToView::NotAMonthFile;
    if (!file.isReadable())
        return FileToView::Unreadable;
    return FileToView::Ok;
}

std::optional<int> handleCommandLine(int argc, char* argv[], QString* fileToView)
{
    // The usual start, from the menu or a double click: nothing to read, and no parser to build first.
    if (argc <= 1)
        return std::nullopt;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLineOutcome outcome = parseCommandLine(arguments);
    if (!outcome.output.isEmpty())
        std::fputs(outcome.output.toLocal8Bit().constData(), stdout);
    if (!outcome.error.isEmpty())
        std::fputs(outcome.error.toLocal8Bit().constData(), stderr);
    if (outcome.startProgram) {
        if (fileToView)
            *fileToView = outcome.fileToView;
        return std::nullopt;
    }
    return outcome.exitCode;
}

} // namespace mera
