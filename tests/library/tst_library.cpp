// The lists, the search and the following of saves, against month files whose answers are worked out by
// hand (LibraryFixture).
#include "library/Distribution.h"
#include "library/LibraryFixture.h"
#include "library/LibraryRows.h"
#include "library/NameNumbers.h"
#include "library/RecordLibrary.h"
#include "library/RecordSearch.h"
#include "library/SpeciesLists.h"
#include "records/MonthFile.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <QTest>

using namespace mera;
using test::LibraryFixture;

namespace {

QStringList rowsOf(const TextTable& table)
{
    QStringList out;
    for (const QStringList& row : table.rows)
        out.append(row.join(QLatin1Char('|')));
    return out;
}

QByteArray folderDigest(const QString& folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QDirIterator it(folder, QDir::Files);
    QStringList names;
    while (it.hasNext())
        names.append(it.next());
    names.sort();
    for (const QString& name : names) {
        QFile f(name);
        f.open(QIODevice::ReadOnly);
        hash.addData(name.toUtf8());
        hash.addData(f.readAll());
    }
    return hash.result();
}

} // namespace

class tst_library : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    RecordLibrary m_library;

private Q_SLOTS:
    void initTestCase()
    {
        LibraryFixture::writeAll(m_dir.path());
        m_library.setSpeciesOrder(LibraryFixture::referenceList());
        m_library.load(m_dir.path());
    }

    void readsEveryMonthFileAndTellsWhyOthersAreLeftOut()
    {
        QCOMPARE(m_library.files().size(), size_t(3));
        QCOMPARE(m_library.recordCount(), 10);
        QStringList notRead;
        for (const FileNotRead& f : m_library.filesNotRead())
            notRead.append(f.name + QLatin1Char('|') + f.reason);
        QCOMPARE(notRead, QStringList({
                              "Hart MI_April_2013.tsv|its first line is not the heading of a month file",
                              "Hart MI_July_2013.tsv|it is empty",
                              "Hart MI_June_2013.tsv|it is damaged or not a month file: no record could be read from it",
                              "notes.tsv|its name does not give a month and year (name_Month_Year.tsv)",
                          }));
    }

    void lists_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("totals");
        const QString bradgate = QStringLiteral("Bradgate Park");
        QTest::newRow("life, British List order")
            << int(ListKind::Life) << QString() << int(ListOrder::BritishList)
            << QStringList{"1|Red Kite (R)|Milvus milvus|04/03/2012|Swithland Wood**|10/05/2013|2|2|",
                           "2|Nuthatch|Sitta europaea|01/05/2013|Bradgate Park|02/05/2013|2|3|",
                           "3|Wren|Troglodytes troglodytes|05/03/2012|**Garden Leicester Hart MI|20/05/2013|2|4|",
                           "4|Robin|Erithacus rubecula|03/03/2012|Bradgate Park|01/05/2013|2|3|",
                           "|Blue Tit**|Cyanistes caeruleus|06/03/2012|Bradgate Park|06/03/2012|1|4|not countable: unverified",
                           "|Snowy Thing|Nivea res|11/05/2013|Bradgate Park|11/05/2013|1|1|not countable: not on the list"}
            << "4 species, 8 records; not countable: 2 names, 2 records";
        QTest::newRow("life, alphabetical")
            << int(ListKind::Life) << QString() << int(ListOrder::Alphabetical)
            << QStringList{"1|Nuthatch|Sitta europaea|01/05/2013|Bradgate Park|02/05/2013|2|3|",
                           "2|Red Kite (R)|Milvus milvus|04/03/2012|Swithland Wood**|10/05/2013|2|2|",
                           "3|Robin|Erithacus rubecula|03/03/2012|Bradgate Park|01/05/2013|2|3|",
                           "4|Wren|Troglodytes troglodytes|05/03/2012|**Garden Leicester Hart MI|20/05/2013|2|4|",
                           "|Blue Tit**|Cyanistes caeruleus|06/03/2012|Bradgate Park|06/03/2012|1|4|not countable: unverified",
                           "|Snowy Thing|Nivea res|11/05/2013|Bradgate Park|11/05/2013|1|1|not countable: not on the list"}
            << "4 species, 8 records; not countable: 2 names, 2 records";
        QTest::newRow("year 2013: Nuthatch is new")
            << int(ListKind::Year) << "2013" << int(ListOrder::BritishList)
            << QStringList{"1|Red Kite (R)|Milvus milvus|10/05/2013|Bradgate Park|10/05/2013|1|1|",
                           "2|Nuthatch|Sitta europaea|01/05/2013|Bradgate Park|02/05/2013|2|3|new",
                           "3|Wren|Troglodytes troglodytes|20/05/2013|Swithland Wood|20/05/2013|1|1|",
                           "4|Robin|Erithacus rubecula|01/05/2013|Bradgate Park|01/05/2013|1|1|",
                           "|Snowy Thing|Nivea res|11/05/2013|Bradgate Park|11/05/2013|1|1|not countable: not on the list"}
            << "4 species, 5 records; not countable: 1 names, 1 records";
        QTest::newRow("year 2012: all new")
            << int(ListKind::Year) << "2012" << int(ListOrder::BritishList)
            << QStringList{"1|Red Kite (R)|Milvus milvus|04/03/2012|Swithland Wood**|04/03/2012|1|1|new",
                           "2|Wren|Troglodytes troglodytes|05/03/2012|**Garden Leicester Hart MI|05/03/2012|1|3|new",
                           "3|Robin|Erithacus rubecula|03/03/2012|Bradgate Park|03/03/2012|1|2|new",
                           "|Blue Tit**|Cyanistes caeruleus|06/03/2012|Bradgate Park|06/03/2012|1|4|not countable: unverified"}
            << "3 species, 3 records; not countable: 1 names, 1 records";
        QTest::newRow("year without records") << int(ListKind::Year) << "2011" << int(ListOrder::BritishList)
                                              << QStringList() << "0 species, 0 records";
        QTest::newRow("site") << int(ListKind::Site) << bradgate << int(ListOrder::BritishList)
                              << QStringList{"1|Red Kite (R)|Milvus milvus|10/05/2013|10/05/2013|1|1|",
                                             "2|Nuthatch|Sitta europaea|01/05/2013|01/05/2013|1|1|",
                                             "3|Robin|Erithacus rubecula|03/03/2012|01/05/2013|2|3|",
                                             "|Blue Tit**|Cyanistes caeruleus|06/03/2012|06/03/2012|1|4|not countable: unverified",
                                             "|Snowy Thing|Nivea res|11/05/2013|11/05/2013|1|1|not countable: not on the list"}
                              << "3 species, 4 records; not countable: 2 names, 2 records";
        QTest::newRow("site, its unverified spelling and another case are one")
            << int(ListKind::Site) << "swithland wood" << int(ListOrder::BritishList)
            << QStringList{"1|Red Kite (R)|Milvus milvus|04/03/2012|04/03/2012|1|1|",
                           "2|Nuthatch|Sitta europaea|02/05/2013|02/05/2013|1|2|",
                           "3|Wren|Troglodytes troglodytes|20/05/2013|20/05/2013|1|1|"}
            << "3 species, 3 records";
    }

    void lists()
    {
        QFETCH(int, kind);
        QFETCH(QString, argument);
        QFETCH(int, order);
        QFETCH(QStringList, expected);
        QFETCH(QString, totals);
        SpeciesList list;
        switch (ListKind(kind)) {
        case ListKind::Life:
            list = lifeList(m_library, ListOrder(order));
            break;
        case ListKind::Year:
            list = yearList(m_library, argument.toInt(), ListOrder(order));
            break;
        case ListKind::Site:
            QVERIFY(m_library.findSite(argument) >= 0);
            list = siteList(m_library, m_library.findSite(argument), ListOrder(order));
            break;
        }
        QCOMPARE(rowsOf(listTable(m_library, list, ListKind(kind))), expected);
        QCOMPARE(listTotals(list), totals);
    }

    void monthSummaryCountsRecordsAndSpecies()
    {
        QCOMPARE(rowsOf(monthTable(monthSummary(m_library))),
                 QStringList({"2012|March|4|3|1", "2013|May|6|4|1"}));
    }

    void search_data()
    {
        QTest::addColumn<QString>("species");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QStringList>("expected"); // species|date|file
        const QDate none;
        QTest::newRow("a word of the name, in any case")
            << "KITE" << "" << none << none << ""
            << QStringList{"Red Kite (R)|04/03/2012|Hart MI_March_2012.tsv", "Red Kite|10/05/2013|Hart MI_May_2013.tsv"};
        QTest::newRow("the Latin name") << "milvus" << "" << none << none << ""
                                        << QStringList{"Red Kite (R)|04/03/2012|Hart MI_March_2012.tsv",
                                                       "Red Kite|10/05/2013|Hart MI_May_2013.tsv"};
        QTest::newRow("a word's start, not its middle") << "it" << "" << none << none << "" << QStringList();
        QTest::newRow("unverified names are found") << "tit" << "" << none << none << ""
                                                    << QStringList{"Blue Tit**|06/03/2012|Hart MI_March_2012.tsv"};
        QTest::newRow("site, spelt with and without the mark")
            << "" << "swithland" << none << none << ""
            << QStringList{"Red Kite (R)|04/03/2012|Hart MI_March_2012.tsv",
                           "Nuthatch|02/05/2013|Hart MI_May_2013.tsv", "Wren|20/05/2013|Smith J_May_2013.tsv"};
        QTest::newRow("dates, both ends included")
            << "" << "" << QDate(2013, 5, 1) << QDate(2013, 5, 10) << ""
            << QStringList{"robin|01/05/2013|Hart MI_May_2013.tsv", "Nuthatch|02/05/2013|Hart MI_May_2013.tsv",
                           "Red Kite|10/05/2013|Hart MI_May_2013.tsv", "Nuthatch|01/05/2013|Smith J_May_2013.tsv"};
        QTest::newRow("words of the comment") << "" << "" << none << none << "WOOD low"
                                              << QStringList{"Red Kite|10/05/2013|Hart MI_May_2013.tsv"};
        QTest::newRow("all together") << "robin" << "bradgate" << QDate(2013, 1, 1) << none << ""
                                      << QStringList{"robin|01/05/2013|Hart MI_May_2013.tsv"};
    }

    void search()
    {
        QFETCH(QString, species);
        QFETCH(QString, site);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, comment);
        QFETCH(QStringList, expected);
        QStringList found;
        for (RecordRef ref : searchRecords(m_library, {species, site, from, to, comment, -1}))
            found.append(resultCell(m_library, ref, int(ResultColumn::Species)) + QLatin1Char('|') +
                         resultCell(m_library, ref, int(ResultColumn::Date)) + QLatin1Char('|') +
                         resultCell(m_library, ref, int(ResultColumn::File)));
        QCOMPARE(found, expected);
    }

    void resultsCarryTheShownColumnsAndTheFile()
    {
        QCOMPARE(resultHeadings(), QStringList({"Species", "Taxon", "Site", "Grid Ref", "Observer", "Date", "Number",
                                                "Comments", "File"}));
        const std::vector<RecordRef> found = searchRecords(m_library, {QStringLiteral("nuthatch"), {}, {}, {}, {}, -1});
        QCOMPARE(resultRow(m_library, found.back()),
                 QStringList({"Nuthatch", "Sitta europaea", "Bradgate Park", "SK5210", "Smith J", "01/05/2013", "1",
                              "pair", "Smith J_May_2013.tsv"}));
    }

    void sortsResultsByAnyColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("date, newest first") << int(ResultColumn::Date) << int(Qt::DescendingOrder) << "20/05/2013"
                                            << "03/03/2012";
        QTest::newRow("species") << int(ResultColumn::Species) << int(Qt::AscendingOrder) << "Blue Tit**" << "Wren";
        QTest::newRow("number") << int(ResultColumn::Number) << int(Qt::DescendingOrder) << "4" << "1";
        QTest::newRow("comments") << int(ResultColumn::Comments) << int(Qt::DescendingOrder) << "singing" << "";
        QTest::newRow("file") << int(ResultColumn::File) << int(Qt::DescendingOrder) << "Smith J_May_2013.tsv"
                              << "Hart MI_March_2012.tsv";
    }

    void sortsResultsByAnyColumn()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QString, first);
        QFETCH(QString, last);
        std::vector<RecordRef> all = searchRecords(m_library, {});
        QCOMPARE(all.size(), size_t(10));
        sortResults(m_library, all, column, Qt::SortOrder(order));
        QCOMPARE(resultCell(m_library, all.front(), column), first);
        QCOMPARE(resultCell(m_library, all.back(), column), last);
    }

    void speciesPageCounts()
    {
        const int wren = m_library.findSpecies(QStringLiteral("WREN"));
        QVERIFY(wren >= 0);
        QCOMPARE(speciesRecords(m_library, wren).size(), size_t(2));
        const SpeciesCounts counts = speciesCounts(m_library, wren);
        QCOMPARE(counts.byMonthRecords[2], 1);
        QCOMPARE(counts.byMonthBirds[2], 3);
        QCOMPARE(counts.byMonthRecords[4], 1);
        QCOMPARE(counts.years, QList<int>({2012, 2013}));
        QCOMPARE(counts.byYearBirds, QList<qint64>({3, 1}));
    }

    void followsSavesAndNeverWrites()
    {
        QTemporaryDir dir;
        LibraryFixture::writeAll(dir.path());
        const QByteArray before = folderDigest(dir.path());
        RecordLibrary library;
        library.setSpeciesOrder(LibraryFixture::referenceList());
        library.load(dir.path());
        library.watchFolder(true);
        QVERIFY(!library.refresh());
        QCOMPARE(folderDigest(dir.path()), before);
        QSignalSpy changed(&library, &RecordLibrary::changed);

        // A save replaces the file through a rename, as the main window's save does.
        QSaveFile save(dir.path() + QStringLiteral("/Smith J_May_2013.tsv"));
        QVERIFY(save.open(QIODevice::WriteOnly));
        save.write(LibraryFixture::header() +
                   LibraryFixture::line("Nuthatch", "Sitta europaea", "Bradgate Park", "SK5210", "Smith J", "01/05/2013",
                                        "1", "pair") +
                   LibraryFixture::line("Nuthatch", "Sitta europaea", "Bradgate Park", "SK5210", "Smith J", "21/05/2013",
                                        "5", "family"));
        QVERIFY(save.commit());
        QTRY_VERIFY(changed.count() > 0);
        QCOMPARE(library.recordCount(), 10);
        const SpeciesList life = lifeList(library, ListOrder::BritishList);
        QCOMPARE(rowsOf(listTable(library, life, ListKind::Life)).at(1),
                 QStringLiteral("2|Nuthatch|Sitta europaea|01/05/2013|Bradgate Park|21/05/2013|3|8|"));

        // A file removed takes its records with it; a damaged file mended is read.
        QVERIFY(QFile::remove(dir.path() + QStringLiteral("/Smith J_May_2013.tsv")));
        LibraryFixture::write(dir.path() + QStringLiteral("/Hart MI_June_2013.tsv"),
                              LibraryFixture::header() + LibraryFixture::line("Wren", "Troglodytes troglodytes", "Bradgate Park",
                                                                              "SK5210", "Hart MI", "01/06/2013", "1", ""));
        changed.clear();
        QTRY_VERIFY(changed.count() > 0);
        QTRY_COMPARE(library.recordCount(), 9);
        QCOMPARE(library.filesNotRead().size(), size_t(3));
        QVERIFY(!library.refresh()); // nothing more to read
    }

    void distributionFillsTheSquaresOfTheRecords_data()
    {
        QTest::addColumn<QString>("species");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("size");
        QTest::addColumn<QStringList>("squares");
        QTest::newRow("all species, 10 km") << QString() << 0 << int(Precision10Km) << QStringList{"SK50", "SK51"};
        QTest::newRow("one species, 10 km") << "Wren" << 0 << int(Precision10Km) << QStringList{"SK50", "SK51"};
        QTest::newRow("one species, 1 km") << "robin" << 0 << int(Precision1Km) << QStringList{"SK5210"};
        QTest::newRow("one year, tetrads") << QString() << 2012 << int(PrecisionTetrad)
                                           << QStringList{"SK50X", "SK51F", "SK51L"};
        QTest::newRow("a year without records") << QString() << 2011 << int(Precision10Km) << QStringList();
    }

    void distributionFillsTheSquaresOfTheRecords()
    {
        QFETCH(QString, species);
        QFETCH(int, year);
        QFETCH(int, size);
        QFETCH(QStringList, squares);
        const int id = species.isEmpty() ? -1 : m_library.findSpecies(species);
        const Distribution d = distribution(m_library, {id, year, size});
        QStringList refs;
        for (const GridCell& cell : d.squares.cells())
            refs.append(cell.ref());
        QCOMPARE(refs, squares);
    }

    void distributionCountsWhatItCannotPlace()
    {
        QTemporaryDir dir;
        LibraryFixture::write(dir.path() + QStringLiteral("/Hart MI_May_2013.tsv"),
                              LibraryFixture::header() +
                                  LibraryFixture::line("Wren", "T", "A", "SK51", "Hart MI", "01/05/2013", "1", "") +
                                  LibraryFixture::line("Wren", "T", "B", "SK5210", "Hart MI", "02/05/2013", "1", "") +
                                  LibraryFixture::line("Wren", "T", "C", "", "Hart MI", "03/05/2013", "1", "") +
                                  LibraryFixture::line("Wren", "T", "D", "TL1234", "Hart MI", "04/05/2013", "1", ""));
        RecordLibrary library;
        library.load(dir.path());
        const Distribution tens = distribution(library, {-1, 0, Precision10Km});
        QCOMPARE(tens.squares.count(), 1);
        QCOMPARE(tens.records, 2);
        QCOMPARE(tens.unusable, 2);
        const Distribution tetrads = distribution(library, {-1, 0, PrecisionTetrad});
        QCOMPARE(tetrads.records, 1);
        QCOMPARE(tetrads.tooCoarse, 1);
        QCOMPARE(tetrads.unusable, 2);
    }

    // The library finds records in a file's bytes by itself: every file reads as the month-file reader reads
    // it, line breaks, damage and encodings included.
    void readsRecordsAsTheMonthFileReaderDoes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray header = LibraryFixture::header();
        const QByteArray record = LibraryFixture::line("Wren", "T", "Bradgate Park", "SK5210", "Hart MI", "01/05/2013", "1", "x");
        QTest::newRow("CR LF") << header + record + record;
        QTest::newRow("lone CR and LF inside CR LF lines")
            << header + "Wren\rx\tT\r\n" + "a\nb\t\n\tc\r\r\n" + "\nWren\r\n" + record;
        QTest::newRow("LF only") << QByteArray(header).replace("\r\n", "\n") + "Wren\tT\n\nRobin\n";
        QTest::newRow("CR only") << QByteArray(header).replace("\r\n", "\r") + "Wren\tT\rRobin\r\r";
        QTest::newRow("lone CR and LF, no CR LF") << QByteArrayLiteral("h\nWren\rRobin\n\rKite");
        QTest::newRow("damaged lines") << header + QByteArray("Wr\0en\tT\r\n", 9) + QByteArray(70000, 'a') + "\r\n" + record;
        QTest::newRow("copies of the heading, empty lines, no last break")
            << header + "\r\n" + header + record + "\r\n" + record.chopped(2);
        QTest::newRow("short and long lines") << header + "Wren\r\n" + "a\tb\tc\td\te\tf\tg\th\ti\tj\tk\tl\tm\tn\to\tp\r\n";
        QTest::newRow("only a heading") << header;
        QTest::newRow("text and no record") << QByteArrayLiteral("Name,Count\r\n");
        QTest::newRow("Windows-1252 letters") << header + "Gr\xE9" "be\t\x80\x81\tSite\r\n";
        QTest::newRow("UTF-8 mark") << "\xEF\xBB\xBF" + header + "Gr\xC3\xA9" "be\tT\xC5\x81\r\n";
        QTest::newRow("UTF-16 mark") << QByteArray("\xFF\xFEW\0\n\0W\0r\0\t\0T\0", 14);
        // Files of the characters that matter, at random.
        QRandomGenerator random(25);
        const char pieces[] = {'a', 'b', '\t', '\t', '\r', '\n', '\0', '\xE9', ' '};
        for (int i = 0; i < 60; ++i) {
            QByteArray bytes = i % 2 ? header : QByteArray();
            const int size = int(random.bounded(200));
            for (int k = 0; k < size; ++k)
                bytes += pieces[random.bounded(int(sizeof pieces))];
            QTest::addRow("random %d", i) << bytes;
        }
    }

    void readsRecordsAsTheMonthFileReaderDoes()
    {
        QFETCH(QByteArray, bytes);
        const ParsedRecordFile parsed = parseRecordFile(QByteArrayView(bytes));
        QByteArray owner = bytes;
        char* data = owner.data();
        const LibraryRows::Read read = LibraryRows::read(owner, data, owner.size());
        QCOMPARE(read.noRecords, parsed.notes.noRecords);
        QCOMPARE(read.rows.count(), parsed.rows.count());
        const RecordRows rows = read.rows.toRecordRows();
        QCOMPARE(rows.count(), parsed.rows.count());
        QByteArrayView leading[LibraryRows::kFields];
        for (int r = 0; r < parsed.rows.count(); ++r) {
            QCOMPARE(rows.keptLine(r), parsed.rows.keptLine(r));
            const bool narrow = read.rows.leadingFields(r, LibraryRows::kFields, leading);
            for (int c = 0; c < LibraryRows::kFields; ++c) {
                QCOMPARE(read.rows.field(r, c), parsed.rows.field(r, c));
                QByteArrayView mine, theirs;
                QCOMPARE(read.rows.fieldBytes(r, c, mine), parsed.rows.fieldBytes(r, c, theirs));
                QCOMPARE(mine, theirs);
                if (narrow)
                    QCOMPARE(leading[c], theirs);
            }
        }
    }

    // Dates are read by sums of our own: each must give the day QDate gives, or none where QDate has none.
    void readsDatesAsTheCalendarDoes_data()
    {
        QTest::addColumn<QByteArray>("text");
        for (const char* text : {"05/03/2012", "5/3/2012", " 07/06/2015 ", "29/02/2000", "29/02/1900", "29/02/2012",
                                 "29/02/2013", "31/04/2013", "30/04/2013", "31/12/1999", "01/01/0001", "31/12/9999",
                                 "01/01/0000", "00/01/2012", "01/00/2012", "01/13/2012", "32/01/2012", "15/10/1582",
                                 "04/10/1582", "01/03/1600", "1/1/12", "01/01/20121", "01-01-2012", "01/01/2012/"})
            QTest::newRow(text) << QByteArray(text);
    }

    void readsDatesAsTheCalendarDoes()
    {
        QFETCH(QByteArray, text);
        const QDate date = QDate::fromString(QString::fromLatin1(text.trimmed()), QStringLiteral("d/M/yyyy"));
        const bool fourDigitYear = text.trimmed().size() - text.trimmed().lastIndexOf('/') == 5;
        QCOMPARE(RecordLibrary::dayOf(text), date.isValid() && fourDigitYear ? int(date.toJulianDay()) : 0);
    }

    // Names are numbered by their bytes in the order met, however many and however alike.
    void numbersNamesAsMet()
    {
        NameNumbers numbers;
        QHash<QByteArray, int> expected;
        QList<QByteArray> kept; // the views point into these
        for (int i = 0; i < 20000; ++i) {
            const int n = (i * 7919) % 6000;
            // Names of one length that differ in one byte, empty ones, long ones and copies of earlier ones.
            kept.append(n % 5 == 0 ? QByteArray() : QByteArray::number(n).rightJustified(n % 3 ? 12 : 40, 'x'));
        }
        for (int i = 0; i < kept.size(); ++i) {
            const QByteArray& name = kept[i];
            bool added = false;
            const int number = numbers.number(name, i % 2 == 1, &added);
            QCOMPARE(added, !expected.contains(name));
            if (added)
                expected.insert(name, int(expected.size()));
            QCOMPARE(number, expected.value(name));
            QCOMPARE(numbers.names()[size_t(number)], QByteArrayView(name));
        }
        QCOMPARE(numbers.count(), int(expected.size()));
        // Handed over, copies included, they still read as numbered.
        std::vector<QByteArrayView> names;
        std::vector<QByteArray> copies;
        numbers.takeNames(names, copies);
        QCOMPARE(numbers.count(), 0);
        QCOMPARE(names.size(), size_t(expected.size()));
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(names[size_t(it.value())], QByteArrayView(it.key()));
    }

    void tablesCopyAndSave()
    {
        TextTable table;
        table.headings = {QStringLiteral("Species"), QStringLiteral("Comments")};
        table.rows = {{QStringLiteral("Wren"), QStringLiteral("a \"pair\", singing")}, {QStringLiteral("Robin"), QString()}};
        QCOMPARE(table.toCsv(), QStringLiteral("Species,Comments\r\nWren,\"a \"\"pair\"\", singing\"\r\nRobin,\r\n"));
        QCOMPARE(table.toText(true, QStringLiteral("\n")),
                 QStringLiteral("Species\tComments\nWren\ta \"pair\", singing\nRobin\t\n"));
    }
};

QTEST_GUILESS_MAIN(tst_library)
#include "tst_library.moc"
