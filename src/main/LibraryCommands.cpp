#include "main/LibraryCommands.h"

#include "library/RecordLibrary.h"
#include "library/RecordSearch.h"
#include "library/SpeciesLists.h"
#include "library/SpeciesOrder.h"
#include "main/CommandLine.h"
#include "main/Startup.h"
#include "support/AppPaths.h"
#include "support/Platform.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace mera {

namespace {

const QString kLists = QStringLiteral("lists");
const QString kSearch = QStringLiteral("search");

CommandLineOutcome failed(int code, const QString& problem)
{
    CommandLineOutcome outcome;
    outcome.startProgram = false;
    outcome.exitCode = code;
    outcome.error = QStringLiteral("mera-recorder: ") + problem + QLatin1Char('\n');
    if (code == 2)
        outcome.error += QStringLiteral("Try 'mera-recorder --help' for more information.\n");
    return outcome;
}

QString tableText(const TextTable& table)
{
    return table.toText(true, QStringLiteral("\n"));
}

} // namespace

bool isLibraryCommand(const QStringList& arguments)
{
    return arguments.size() > 1 && (arguments[1] == kLists || arguments[1] == kSearch);
}

QString libraryCommandsHelp()
{
    return QStringLiteral(
        "\nCommands (they print tab-separated rows, headings first, and open no window):\n"
        "  lists life                 Every species once: first date and site, last date, records.\n"
        "  lists year YEAR            The species of a year; \"new\" marks those new to the life list.\n"
        "  lists site NAME            The species of a site.\n"
        "  lists months               Records and species of each month.\n"
        "  search TEXT                Records whose species (any word of the name, or the Latin\n"
        "                             name) matches TEXT; \"\" for all.\n"
        "Their options:\n"
        "  --data DIR                 The folder of month files (default: MERA DB Records in your\n"
        "                             Documents folder).\n"
        "  --order british|alpha      The order of a list (default: the British List's).\n"
        "  --site TEXT, --comment TEXT, --from dd/mm/yyyy, --to dd/mm/yyyy\n"
        "                             Narrow a search.\n"
        "Unverified names (\"**\") and names the species list does not know are listed after the\n"
        "others without a number, as not countable.\n");
}

CommandLineOutcome runLibraryCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption data(QStringLiteral("data"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption order(QStringLiteral("order"), QString(), QStringLiteral("ORDER"));
    const QCommandLineOption site(QStringLiteral("site"), QString(), QStringLiteral("TEXT"));
    const QCommandLineOption comment(QStringLiteral("comment"), QString(), QStringLiteral("TEXT"));
    const QCommandLineOption from(QStringLiteral("from"), QString(), QStringLiteral("DATE"));
    const QCommandLineOption to(QStringLiteral("to"), QString(), QStringLiteral("DATE"));
    parser.addOptions({data, order, site, comment, from, to});
    if (!parser.parse(arguments))
        return failed(2, parser.errorText());
    QStringList words = parser.positionalArguments();
    const QString command = words.takeFirst();

    ListOrder listOrder = ListOrder::BritishList;
    if (parser.isSet(order)) {
        const QString o = parser.value(order);
        if (o == QLatin1String("alpha"))
            listOrder = ListOrder::Alphabetical;
        else if (o != QLatin1String("british"))
            return failed(2, QStringLiteral("--order takes british or alpha, not '%1'.").arg(o));
    }
    const auto date = [&parser](const QCommandLineOption& option, QDate& out) {
        if (!parser.isSet(option))
            return true;
        out = QDate::fromString(parser.value(option), QStringLiteral("dd/MM/yyyy"));
        return out.isValid();
    };
    SearchQuery query;
    if (!date(from, query.from) || !date(to, query.to))
        return failed(2, QStringLiteral("a date is written dd/mm/yyyy."));

    // What to do, checked before any file is read.
    enum class What { Life, Year, Site, Months, Search } what;
    if (command == kSearch) {
        if (words.size() != 1)
            return failed(2, QStringLiteral("search takes one TEXT (\"\" for every record)."));
        what = What::Search;
        query.species = words[0];
        query.site = parser.value(site);
        query.comment = parser.value(comment);
    } else {
        if (parser.isSet(site) || parser.isSet(comment) || parser.isSet(from) || parser.isSet(to))
            return failed(2, QStringLiteral("--site, --comment, --from and --to narrow a search."));
        const QString list = words.value(0);
        if (list == QLatin1String("life") && words.size() == 1)
            what = What::Life;
        else if (list == QLatin1String("months") && words.size() == 1)
            what = What::Months;
        else if (list == QLatin1String("year") && words.size() == 2 && words[1].toInt() > 0)
            what = What::Year;
        else if (list == QLatin1String("site") && words.size() == 2)
            what = What::Site;
        else
            return failed(2, QStringLiteral("lists takes life, year YEAR, site NAME or months."));
    }

    const QString folder = parser.isSet(data) ? parser.value(data)
                                              : GetDataPath(GetPlatform(), AppPaths::documentsDir());
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return failed(1, QStringLiteral("no data folder '%1'.").arg(QDir::toNativeSeparators(folder)));

    CommandLineOutcome outcome;
    outcome.startProgram = false;
    RecordLibrary library;
    QString dbError;
    const QStringList speciesOrder = referenceSpeciesOrder(folder, &dbError);
    if (speciesOrder.isEmpty())
        outcome.error += QStringLiteral("mera-recorder: the species list cannot be read (%1); every verified name "
                                        "counts, in alphabetical order.\n")
                             .arg(dbError);
    library.setSpeciesOrder(speciesOrder);
    library.load(folder);
    for (const FileNotRead& f : library.filesNotRead())
        outcome.error += QStringLiteral("mera-recorder: file not read: %1: %2\n").arg(f.name, f.reason);

    switch (what) {
    case What::Life:
        outcome.output = tableText(listTable(library, lifeList(library, listOrder), ListKind::Life));
        break;
    case What::Year:
        outcome.output =
            tableText(listTable(library, yearList(library, words[1].toInt(), listOrder), ListKind::Year));
        break;
    case What::Site: {
        const int id = library.findSite(words[1]);
        if (id < 0)
            return failed(1, QStringLiteral("no record names the site '%1'.").arg(words[1]));
        outcome.output = tableText(listTable(library, siteList(library, id, listOrder), ListKind::Site));
        break;
    }
    case What::Months:
        outcome.output = tableText(monthTable(monthSummary(library)));
        break;
    case What::Search: {
        TextTable table;
        table.headings = resultHeadings();
        for (RecordRef ref : searchRecords(library, query))
            table.rows.append(resultRow(library, ref));
        outcome.output = tableText(table);
        break;
    }
    }
    return outcome;
}

} // namespace mera
