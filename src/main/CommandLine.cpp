#include "main/CommandLine.h"

#include "MeraVersion.h"
#include "main/LibraryCommands.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace mera {

namespace {

constexpr const char* kExecutable = "mera-recorder";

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

} // namespace

CommandLineOutcome parseCommandLine(const QStringList& arguments)
{
    if (isLibraryCommand(arguments))
        return runLibraryCommand(arguments);
    QCommandLineParser parser;
    // Qt's own options come with one dash (-platform offscreen); read them as words, not letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Records wildlife sightings and saves each month's records for the recording society.\n"
                       "Records are kept in \"MERA DB Records\" in your Documents folder."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the program's version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    addQtOptions(parser);

    CommandLineOutcome outcome;
    const bool parsed = parser.parse(arguments);
    if (!parsed || !parser.positionalArguments().isEmpty()) {
        outcome.startProgram = false;
        outcome.exitCode = 2;
        outcome.error =
            usageError(parsed ? QStringLiteral("Unexpected argument '") + parser.positionalArguments().constFirst() +
                                    QStringLiteral("': the program takes no file names.")
                              : parser.errorText());
        return outcome;
    }
    if (parser.isSet(help)) {
        outcome.startProgram = false;
        // Without an application object Qt cannot name the program in the usage line.
        QString text = parser.helpText();
        const qsizetype firstLineEnd = text.indexOf(QLatin1Char('\n'));
        text.replace(0, firstLineEnd,
                     QStringLiteral("Usage: ") + QString::fromLatin1(kExecutable) + QStringLiteral(" [options]"));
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

std::optional<int> handleCommandLine(int argc, char* argv[])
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
    if (outcome.startProgram)
        return std::nullopt;
    return outcome.exitCode;
}

} // namespace mera
