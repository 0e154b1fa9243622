#include "entry/PickerSearch.h"
#include "entry/QuickLine.h"
#include "refdb/DBfuncs.h"
#include "refdb/RefDb.h"
#include "refdb/SearchEntries.h"
#include "support/AppPaths.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace mera;

// Finding species and sites of the shipped database by any word, code or scientific name, and reading
// quick entry lines against them.
class tst_speciessearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void speciesMatches_data();
    void speciesMatches();
    void siteMatches_data();
    void siteMatches();
    void preferredComeFirstInTheirKind();
    void quickLines_data();
    void quickLines();

private:
    QStringList names(const PickerSearch& search, const QString& typed, qsizetype limit = -1) const;
    QTemporaryDir m_dir;
    RefDb m_db;
    PickerSearch m_species;
    PickerSearch m_sites;
};

void tst_speciessearch::initTestCase()
{
    AppPaths::setProgramDir(QStringLiteral(MERA_RUNTIME_DIR));
    const QString copy = m_dir.filePath(QStringLiteral("MERADb.mdb"));
    QVERIFY(QFile::copy(QStringLiteral(MERA_RUNTIME_DIR "/MERADb.mdb"), copy));
    QString error;
    QVERIFY2(m_db.open(copy, databaseKey(), &error), qPrintable(error));
    QList<SearchEntry> entries;
    QVERIFY(speciesSearchEntries(m_db, entries));
    // The search knows the entries by their place in the picker's list.
    QStringList listed;
    for (const SearchEntry& entry : entries)
        listed << entry.name;
    QCOMPARE(listed, readColumn(m_db, "Speciesinorder", "Species"));
    m_species.assign(entries);
    QVERIFY(siteSearchEntries(m_db, entries));
    m_sites.assign(entries);
}

void tst_speciessearch::cleanupTestCase()
{
    AppPaths::reset();
}

QStringList tst_speciessearch::names(const PickerSearch& search, const QString& typed, qsizetype limit) const
{
    QStringList found;
    for (const PickerSearch::Found& f : search.find(typed, limit))
        found << search.name(f.index);
    return found;
}

void tst_speciessearch::speciesMatches_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("first"); // the best matches, in order
    QTest::addColumn<int>("count");         // how many match in all; -1: not counted

    // Codes: two-letter (with or without its full stop), five-letter, any case.
    QTest::newRow("two-letter code") << "BT" << QStringList{"Blue Tit"} << -1;
    QTest::newRow("small letters") << "gc" << QStringList{"Goldcrest"} << -1;
    QTest::newRow("one-letter code") << "b" << QStringList{"Blackbird"} << -1;
    QTest::newRow("one-letter code, full stop") << "R." << QStringList{"Robin"} << -1;
    QTest::newRow("five-letter code") << "bluti" << QStringList{"Blue Tit"} << 1;
    QTest::newRow("five-letter code, full stop dropped") << "wren" << QStringList{"Wren"} << -1;
    QTest::newRow("code of a bird of prey") << "KT" << QStringList{"Red Kite"} << -1;
    // Words: the name's beginning first, then names with a word that begins so.
    QTest::newRow("any word") << "kite" << QStringList{"Black Kite", "Black-winged Kite (R)", "Red Kite"} << 3;
    QTest::newRow("the gulls") << "gull" << QStringList{"Gull-billed Tern (R)", "American Herring Gull (R)"} << 26;
    QTest::newRow("words in any order") << "tit blue" << QStringList{"Blue Tit"} << 1;
    QTest::newRow("hyphen as a space")
        << "black headed" << QStringList{"Black-headed Bunting (R)", "Black-headed Gull", "Great Black-headed Gull (R)"}
        << 3;
    QTest::newRow("word beginnings") << "lit egr" << QStringList{"Little Egret"} << 1;
    // Scientific names.
    QTest::newRow("Latin word") << "troglo" << QStringList{"Wren"} << 1;
    QTest::newRow("whole Latin name") << "Erithacus rubecula" << QStringList{"Robin"} << 1;
    QTest::newRow("genus") << "larus" << QStringList{} << 13;
    // Accents and case are set aside, on either side.
    QTest::newRow("accent typed") << "brünnich" << QStringList{"Brunnich's Guillemot (R)"} << 1;
    QTest::newRow("accent in capitals") << "RÜPPELL" << QStringList{"Ruppell's Warbler (R)"} << 1;
    QTest::newRow("apostrophe left out") << "brunnichs" << QStringList{"Brunnich's Guillemot (R)"} << 1;
    // Nothing to find.
    QTest::newRow("no such word") << "zzz" << QStringList{} << 0;
    QTest::newRow("spaces only") << "   " << QStringList{} << 0;
}

void tst_speciessearch::speciesMatches()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, first);
    QFETCH(int, count);
    const QStringList found = names(m_species, typed);
    QCOMPARE(found.mid(0, first.size()), first);
    if (count >= 0)
        QCOMPARE(found.size(), count);
}

void tst_speciessearch::siteMatches_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("site"); // must be among the matches

    QTest::newRow("first word") << "old mill" << "Old Mill Lane";
    QTest::newRow("later word") << "lane" << "Old Mill Lane";
    QTest::newRow("abbreviation") << "wxr" << "WXR Dam";
    QTest::newRow("whole name behind an abbreviation") << "wexmoor dam" << "WXR Dam";
    QTest::newRow("garden") << "garden" << "My Garden";
}

void tst_speciessearch::siteMatches()
{
    QFETCH(QString, typed);
    QFETCH(QString, site);
    QVERIFY2(names(m_sites, typed).contains(site), qPrintable(names(m_sites, typed).join(", ")));
}

void tst_speciessearch::preferredComeFirstInTheirKind()
{
    PickerSearch search;
    search.assign({{"Black Kite", {"Milvus migrans"}, {"KB"}},
                   {"Kittiwake", {"Rissa tridactyla"}, {"KI"}},
                   {"Red Kite (R)", {"Milvus milvus"}, {"KT"}}});
    QCOMPARE(names(search, "kit"), (QStringList{"Kittiwake", "Black Kite", "Red Kite (R)"}));
    search.setPreferred({2});
    // A name that begins with the typed text still goes before a word match.
    QCOMPARE(names(search, "kit"), (QStringList{"Kittiwake", "Red Kite (R)", "Black Kite"}));
    QCOMPARE(names(search, "kit", 2), (QStringList{"Kittiwake", "Red Kite (R)"}));
    search.setPreferred({});
    QCOMPARE(names(search, "milvus"), (QStringList{"Black Kite", "Red Kite (R)"}));
}

void tst_speciessearch::quickLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("species");
    QTest::addColumn<QString>("comment");
    const int none = int(QuickLine::Fault::None);

    QTest::newRow("count first") << "7 bt" << none << "7" << "Blue Tit" << "";
    QTest::newRow("count last") << "bt 7" << none << "7" << "Blue Tit" << "";
    QTest::newRow("comment") << "2 gc singing" << none << "2" << "Goldcrest" << "singing";
    QTest::newRow("name of two words") << "1 red kite" << none << "1" << "Red Kite" << "";
    QTest::newRow("no count") << "bluti" << none << "1" << "Blue Tit" << "";
    QTest::newRow("spaces") << "  12   b   on lawn " << none << "12" << "Blackbird" << "on lawn";
    QTest::newRow("whole name among several") << "3 robin feeding" << none << "3" << "Robin" << "feeding";
    QTest::newRow("hyphened name") << "4 black headed gull" << none << "4" << "Black-headed Gull" << "";
    QTest::newRow("Latin") << "1 troglo" << none << "1" << "Wren" << "";
    QTest::newRow("accent") << "1 brünnich's guillemot" << none << "1" << "Brunnich's Guillemot (R)" << "";
    QTest::newRow("count in the comment") << "5 wr 2 pairs" << none << "5" << "Wren" << "2 pairs";
    QTest::newRow("comment words that begin names") << "1 robin on lawn" << none << "1" << "Robin" << "on lawn";
    QTest::newRow("rarity by its Latin") << "1 upupa" << none << "1" << "Hoopoe (R)" << "";

    QTest::newRow("empty") << "   " << int(QuickLine::Fault::Empty) << "" << "" << "";
    QTest::newRow("count alone") << "7" << int(QuickLine::Fault::NoSpecies) << "7" << "" << "";
    QTest::newRow("unknown code") << "7 zq" << int(QuickLine::Fault::Unknown) << "7" << "" << "";
    QTest::newRow("count with letters") << "7x bt" << int(QuickLine::Fault::Unknown) << "1" << "" << "";
    const int badCount = int(QuickLine::Fault::BadCount);
    QTest::newRow("decimal count") << "2.5 bt" << badCount << "2.5" << "" << "";
    QTest::newRow("decimal count last") << "bt 2.5" << badCount << "2.5" << "" << "";
    QTest::newRow("negative count") << "-3 bt" << badCount << "-3" << "" << "";
    QTest::newRow("figures of another script") << QString::fromUtf8("\u0663 bt") << badCount
                                               << QString::fromUtf8("\u0663") << "" << "";
    QTest::newRow("full-width figures") << QString::fromUtf8("\uFF17 bt") << badCount << QString::fromUtf8("\uFF17")
                                        << "" << "";
    QTest::newRow("ambiguous word") << "2 gull" << int(QuickLine::Fault::Ambiguous) << "2" << "" << "";
    QTest::newRow("ambiguous with a comment") << "1 tit calling" << int(QuickLine::Fault::Ambiguous) << "1" << ""
                                              << "calling";
}

void tst_speciessearch::quickLines()
{
    QFETCH(QString, line);
    QFETCH(int, fault);
    QFETCH(QString, count);
    QFETCH(QString, species);
    QFETCH(QString, comment);
    const QuickLine parsed = parseQuickLine(line, m_species);
    QCOMPARE(int(parsed.fault), fault);
    QCOMPARE(parsed.count, count);
    QCOMPARE(parsed.species >= 0 ? m_species.name(parsed.species) : QString(), species);
    QCOMPARE(parsed.comment, comment);
    QCOMPARE(parsed.choices.size() > 1, parsed.fault == QuickLine::Fault::Ambiguous);
}

QTEST_GUILESS_MAIN(tst_speciessearch)
#include "tst_speciessearch.moc"
