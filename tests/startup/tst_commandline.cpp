#include "MeraVersion.h"
#include "library/LibraryFixture.h"
#include "library/RecordLibrary.h"
#include "library/SpeciesLists.h"
#include "library/SpeciesOrder.h"
#include "main/CommandLine.h"
#include "support/AppPaths.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace mera;

class tst_commandline : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void outcome_data();
    void outcome();
    void helpNamesTheProgramAndItsOptions();
    void gridRefCommand_data();
    void gridRefCommand();
    void fileToView_data();
    void fileToView();
    void programDirInBuildAndInstalled_data();
    void programDirInBuildAndInstalled();
    void libraryCommands_data();
    void libraryCommands();
    void listsPrintTheWindowsRows();
};

void tst_commandline::outcome_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("startProgram");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("errorStart");

    const QString version = QStringLiteral("MERA Recorder " MERA_VERSION_STRING "\n");
    QTest::newRow("nothing") << QStringList() << true << 0 << QString() << QString();
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << false << 0 << version << QString();
    QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << false << 0 << version << QString();
    // Qt's application object reads its own options after us.
    QTest::newRow("qt -platform") << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")} << true << 0
                                  << QString() << QString();
    QTest::newRow("qt -style=") << QStringList{QStringLiteral("-style=fusion"), QStringLiteral("-reverse")} << true << 0
                                << QString() << QString();
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--records")} << false << 2 << QString()
                                    << QStringLiteral("mera-recorder: Unknown option 'records'.");
    QTest::newRow("unknown beside version") << QStringList{QStringLiteral("--version"), QStringLiteral("-x")} << false
                                            << 2 << QString() << QStringLiteral("mera-recorder: Unknown option 'x'.");
    QTest::newRow("missing value") << QStringList{QStringLiteral("-platform")} << false << 2 << QString()
                                   << QStringLiteral("mera-recorder: Missing value after '-platform'.");
    QTest::newRow("a file name") << QStringList{QStringLiteral("Smith_March_2025.tsv")} << true << 0 << QString()
                                 << QString();
    QTest::newRow("two file names") << QStringList{QStringLiteral("a.tsv"), QStringLiteral("b.tsv")} << false << 2
                                    << QString() << QStringLiteral("mera-recorder: Unexpected argument 'b.tsv'");
}

void tst_commandline::outcome()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, startProgram);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, errorStart);

    arguments.prepend(QStringLiteral("/usr/bin/mera-recorder"));
    const CommandLineOutcome outcome = parseCommandLine(arguments);
    QCOMPARE(outcome.startProgram, startProgram);
    QCOMPARE(outcome.exitCode, exitCode);
    QCOMPARE(outcome.output, output);
    QVERIFY2(outcome.error.startsWith(errorStart), qPrintable(outcome.error));
    // A file named is passed on with its whole path.
    const bool named = startProgram && arguments.size() == 2 && arguments.at(1).endsWith(QStringLiteral(".tsv"));
    QCOMPARE(outcome.fileToView,
             named ? QDir::current().absoluteFilePath(arguments.at(1)) : QString());
    if (!errorStart.isEmpty())
        QVERIFY(outcome.error.endsWith(QStringLiteral("Try 'mera-recorder --help' for more information.\n")));
}

void tst_commandline::gridRefCommand_data()
{
    QTest::addColumn<QStringList>("references");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("lines");

    const QString sk5804 = QStringLiteral("SK5804\tSK5804\t1000\tSK50\tSK50X\tSK5804\t458000\t304000\t458500.0\t304500.0\t"
                                          "52.635106\t-1.137023");
    QTest::newRow("one") << QStringList{QStringLiteral("SK5804")} << 0 << QStringList{sk5804};
    QTest::newRow("tetrad with blanks")
        << QStringList{QStringLiteral("TF 06 N")} << 0
        << QStringList{QStringLiteral("TF 06 N\tTF06N\t2000\tTF06\tTF06N\t\t504000\t366000\t505000.0\t367000.0\t"
                                      "53.189735\t-0.429963")};
    QTest::newRow("a bad one among good")
        << QStringList{QStringLiteral("SK5804"), QStringLiteral("SK580"), QStringLiteral("SK5804")} << 1
        << QStringList{sk5804, QStringLiteral("SK580\terror: an odd number of digits: easting and northing need as many each"),
                       sk5804};
    QTest::newRow("outside") << QStringList{QStringLiteral("NK1234")} << 1
                             << QStringList{QStringLiteral("NK1234\terror: outside the recording area (SK, SP and TF)")};
}

void tst_commandline::gridRefCommand()
{
    QFETCH(QStringList, references);
    QFETCH(int, exitCode);
    QFETCH(QStringList, lines);

    const CommandLineOutcome outcome =
        parseCommandLine(QStringList{QStringLiteral("mera-recorder"), QStringLiteral("gridref")} + references);
    QVERIFY(!outcome.startProgram);
    QCOMPARE(outcome.exitCode, exitCode);
    QCOMPARE(outcome.output, lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    QVERIFY(outcome.error.isEmpty());

    // Without references: how to use it, and how good the positions are.
    const CommandLineOutcome bare = parseCommandLine({QStringLiteral("mera-recorder"), QStringLiteral("gridref")});
    QCOMPARE(bare.exitCode, 2);
    QVERIFY2(bare.error.startsWith(QStringLiteral("Usage: mera-recorder gridref REFERENCE...\n")), qPrintable(bare.error));
    QVERIFY2(bare.error.contains(QStringLiteral("WGS 84")), qPrintable(bare.error));
}

void tst_commandline::helpNamesTheProgramAndItsOptions()
{
    for (const QString& option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const CommandLineOutcome outcome = parseCommandLine({QStringLiteral("./mera-recorder"), option});
        QVERIFY(!outcome.startProgram);
        QCOMPARE(outcome.exitCode, 0);
        QVERIFY2(outcome.output.startsWith(QStringLiteral("Usage: mera-recorder [options] [FILE]\n")),
                 qPrintable(outcome.output));
        QVERIFY(outcome.output.contains(QStringLiteral("-v, --version")));
        QVERIFY(outcome.output.contains(QStringLiteral("MERA DB Records")));
        QVERIFY2(!outcome.output.contains(QStringLiteral("platform")), "Qt's options stay out of the help");
    }
}

void tst_commandline::programDirInBuildAndInstalled_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("expected");
    QTest::newRow("build: settings beside the program")
        << QStringList{QStringLiteral("bin/mera-recorder.ini"), QStringLiteral("share/mera-recorder/MERADb.mdb")}
        << QStringLiteral("bin");
    QTest::newRow("installed: the package's data folder")
        << QStringList{QStringLiteral("share/mera-recorder/mera-recorder.ini")}
        << QStringLiteral("share/mera-recorder");
    QTest::newRow("neither: beside the program") << QStringList() << QStringLiteral("bin");
}

void tst_commandline::programDirInBuildAndInstalled()
{
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("bin"));
    QDir(root.path()).mkpath(QStringLiteral("share"));
    for (const QString& file : files) {
        const QString path = root.path() + QLatin1Char('/') + file;
        QDir().mkpath(QFileInfo(path).path());
        QFile(path).open(QIODevice::WriteOnly);
    }
    // The current folder plays no part.
    QDir::setCurrent(root.path() + QStringLiteral("/share"));
    QCOMPARE(AppPaths::programDirFor(root.path() + QStringLiteral("/bin")), root.path() + QLatin1Char('/') + expected);
}

void tst_commandline::fileToView_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("check");
    QTest::newRow("a month file") << "Hart MI_March_2012.tsv" << int(FileToView::Ok);
    QTest::newRow("capital suffix") << "OLD.TSV" << int(FileToView::Ok);
    QTest::newRow("a link to a month file") << "link.tsv" << int(FileToView::Ok);
    QTest::newRow("missing") << "gone.tsv" << int(FileToView::Missing);
    QTest::newRow("a folder named .tsv") << "folder.tsv" << int(FileToView::NotAFile);
    QTest::newRow("a pipe") << "pipe.tsv" << int(FileToView::NotAFile);
    QTest::newRow("a device") << "/dev/zero" << int(FileToView::NotAFile);
    QTest::newRow("another kind of file") << "notes.txt" << int(FileToView::NotAMonthFile);
    QTest::newRow("a link to a folder") << "dirlink.tsv" << int(FileToView::NotAFile);
}

void tst_commandline::fileToView()
{
    QFETCH(QString, name);
    QFETCH(int, check);
    QTemporaryDir dir;
    for (const char* file : {"Hart MI_March_2012.tsv", "OLD.TSV", "notes.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(file)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Vernacular\r\n");
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.tsv")));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("Hart MI_March_2012.tsv")), dir.filePath(QStringLiteral("link.tsv"))));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("folder.tsv")), dir.filePath(QStringLiteral("dirlink.tsv"))));
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.tsv"))).constData(), 0600) == 0);
    const QString path = name.startsWith(u'/') ? name : dir.filePath(name);
    QCOMPARE(int(checkFileToView(path)), check);
}

void tst_commandline::libraryCommands_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("output"); // lines
    QTest::addColumn<QString>("errorHolds");
    const QString heading = QStringLiteral("Species\tTaxon\tSite\tGrid Ref\tObserver\tDate\tNumber\tComments\tFile");
    QTest::newRow("search") << QStringList{"search", "kite"} << 0
                            << QStringList{heading,
                                           "Red Kite (R)\tMilvus milvus\tSwithland Wood**\tSK5412\tHart MI\t04/03/2012\t1\t\t"
                                           "Hart MI_March_2012.tsv",
                                           "Red Kite\tMilvus milvus\tBradgate Park\tSK5210\tHart MI\t10/05/2013\t1\t"
                                           "low over the wood\tHart MI_May_2013.tsv"}
                            << "file not read: notes.tsv: its name does not give a month and year";
    QTest::newRow("search narrowed") << QStringList{"search", "", "--site", "swithland", "--from", "01/01/2013",
                                                    "--to", "19/05/2013"}
                                     << 0
                                     << QStringList{heading, "Nuthatch\tSitta europaea\tSwithland Wood\tSK5412\tHart MI\t"
                                                             "02/05/2013\t2\t\tHart MI_May_2013.tsv"}
                                     << "";
    QTest::newRow("months") << QStringList{"lists", "months"} << 0
                            << QStringList{"Year\tMonth\tRecords\tSpecies\tNot Countable", "2012\tMarch\t4\t3\t1",
                                           "2013\tMay\t6\t4\t1"}
                            << "";
    QTest::newRow("year with no records") << QStringList{"lists", "year", "1999"} << 0
                                          << QStringList{"No.\tSpecies\tTaxon\tFirst Date\tFirst Site\tLast Date\tRecords\t"
                                                         "Birds\tNote"}
                                          << "";
    QTest::newRow("no year") << QStringList{"lists", "year"} << 2 << QStringList()
                             << "lists takes life, year YEAR, site NAME or months.";
    QTest::newRow("unknown list") << QStringList{"lists", "decade"} << 2 << QStringList()
                                  << "lists takes life, year YEAR, site NAME or months.";
    QTest::newRow("unknown site") << QStringList{"lists", "site", "Nowhere"} << 1 << QStringList()
                                  << "no record names the site 'Nowhere'.";
    QTest::newRow("bad order") << QStringList{"lists", "life", "--order", "size"} << 2 << QStringList()
                               << "--order takes british or alpha, not 'size'.";
    QTest::newRow("bad date") << QStringList{"search", "wren", "--from", "2013-05-01"} << 2 << QStringList()
                              << "a date is written dd/mm/yyyy.";
    QTest::newRow("search options on a list") << QStringList{"lists", "life", "--site", "x"} << 2 << QStringList()
                                              << "--site, --comment, --from and --to narrow a search.";
    QTest::newRow("no data folder") << QStringList{"lists", "life", "--data", "/no/such/folder"} << 1 << QStringList()
                                    << "no data folder '/no/such/folder'.";
}

void tst_commandline::libraryCommands()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, output);
    QFETCH(QString, errorHolds);
    test::TestEnv env;
    env.installShippedDb();
    test::LibraryFixture::writeAll(env.dataPath());
    arguments.prepend(QStringLiteral("mera-recorder"));
    if (!arguments.contains(QStringLiteral("--data")))
        arguments << QStringLiteral("--data") << env.dataPath();
    const CommandLineOutcome outcome = parseCommandLine(arguments);
    QVERIFY(!outcome.startProgram);
    QCOMPARE(outcome.exitCode, exitCode);
    QCOMPARE(outcome.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts), output);
    QVERIFY2(outcome.error.contains(errorHolds), qPrintable(outcome.error));
    QVERIFY2(!outcome.error.contains(QStringLiteral("species list cannot be read")), qPrintable(outcome.error));
}

void tst_commandline::listsPrintTheWindowsRows()
{
    test::TestEnv env;
    env.installShippedDb();
    test::LibraryFixture::writeAll(env.dataPath());
    RecordLibrary library;
    library.setSpeciesOrder(referenceSpeciesOrder(env.dataPath()));
    library.load(env.dataPath());
    const auto printed = [&env](QStringList words) {
        words.prepend(QStringLiteral("mera-recorder"));
        words << QStringLiteral("--data") << env.dataPath();
        return parseCommandLine(words).output;
    };
    const QString life = listTable(library, lifeList(library, ListOrder::BritishList), ListKind::Life).toText(true, "\n");
    QCOMPARE(printed({"lists", "life"}), life);
    QVERIFY2(life.contains(QStringLiteral("\n4\tRobin\tErithacus rubecula\t03/03/2012\tBradgate Park\t01/05/2013\t2\t3\t\n")),
             qPrintable(life));
    QCOMPARE(printed({"lists", "year", "2013", "--order", "alpha"}),
             listTable(library, yearList(library, 2013, ListOrder::Alphabetical), ListKind::Year).toText(true, "\n"));
    QCOMPARE(printed({"lists", "site", "bradgate park"}),
             listTable(library, siteList(library, library.findSite("Bradgate Park"), ListOrder::BritishList), ListKind::Site)
                 .toText(true, "\n"));

    const QString help = parseCommandLine({"mera-recorder", "--help"}).output;
    for (const char* line : {"lists life", "lists year YEAR", "lists site NAME", "search TEXT", "--data DIR"})
        QVERIFY2(help.contains(QLatin1String(line)), line);
}

QTEST_GUILESS_MAIN(tst_commandline)
#include "tst_commandline.moc"
