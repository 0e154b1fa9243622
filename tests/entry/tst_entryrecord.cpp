#include "records/BlockList.h"
#include "records/MonthFile.h"
#include "entry/RecordBuilder.h"
#include "records/RecordKey.h"
#include "records/RecordStore.h"

#include <map>

#include <QTest>

using namespace mera;

using Rows = QList<QStringList>;

namespace {
RecordEntry sampleEntry()
{
    RecordEntry e;
    e.species = QStringLiteral("Blackbird");
    e.speciesVerified = true;
    e.latin = QStringLiteral("Turdus merula");
    e.site = QStringLiteral("Priory Meadow");
    e.siteVerified = true;
    e.grid = QStringLiteral("SK1234");
    e.date = QStringLiteral("5/3/12");
    e.num = QStringLiteral("3");
    e.recorder = QStringLiteral("Smith J");
    e.userName = QStringLiteral("Smith J");
    e.userTown = QStringLiteral("Oakham");
    return e;
}

QStringList record(const QString& comment = {}, const QString& num = QStringLiteral("3"))
{
    return {"Blackbird", "Turdus merula", "Priory Meadow", "SK1234", "55",
            "Smith J",   "Smith J",       "05/03/2012",    num,      "Field record / observation",
            "0",         "Not Recorded",  "Not Recorded",  comment};
}

QStringList upper(QStringList fields)
{
    for (QString& f : fields)
        f = f.toUpper();
    return fields;
}
} // namespace

class tst_entryrecord : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buildRecord();
    void siteRule_data();
    void siteRule();
    void rareSpecies_data();
    void rareSpecies();
    void duplicates_data();
    void duplicates();
    void recordExists_data();
    void recordExists();
    void duplicatesAreCounted();
    void keyCountsFollowAMap_data();
    void keyCountsFollowAMap();
    void blockListFollowsAVector();
    void fileRecordsAreFound_data();
    void fileRecordsAreFound();
};

void tst_entryrecord::buildRecord()
{
    RecordEntry entry = sampleEntry();
    QStringList expected = record();
    QCOMPARE(mera::buildRecord(entry), expected);
    QCOMPARE(recordLine(expected), expected.join('\t'));
    QVERIFY(recordLine(expected).endsWith('\t')); // an empty comment leaves the line ending in a tab

    entry.speciesVerified = false;
    entry.siteVerified = false;
    entry.comment = QStringLiteral("by the pond");
    const QStringList marked = mera::buildRecord(entry);
    QCOMPARE(marked[0], QStringLiteral("Blackbird**"));
    QCOMPARE(marked[2], QStringLiteral("Priory Meadow**"));
    QCOMPARE(marked[13], QStringLiteral("by the pond"));
}

void tst_entryrecord::siteRule_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<bool>("verified");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("pickerGarden"); // the picker shows the observer's own grid reference

    const QString garden = QStringLiteral("**Garden Oakham Smith J");
    QTest::newRow("My Garden") << "My Garden" << true << garden << true;
    QTest::newRow("capitals, unverified") << "MY GARDEN" << false << garden << true;
    QTest::newRow("small letters") << "my garden" << false << garden << true;
    QTest::newRow("leading blank") << " My Garden" << false << " My Garden**" << true;
    QTest::newRow("blanks, verified") << " my garden " << true << " my garden " << true;
    QTest::newRow("double blank") << "My  Garden" << false << "My  Garden**" << false;
    QTest::newRow("other site") << "Priory Meadow" << false << "Priory Meadow**" << false;
}

void tst_entryrecord::siteRule()
{
    QFETCH(QString, site);
    QFETCH(bool, verified);
    QFETCH(QString, stored);
    QFETCH(bool, pickerGarden);
    RecordEntry entry = sampleEntry();
    entry.site = site;
    entry.siteVerified = verified;
    QCOMPARE(mera::buildRecord(entry).at(2), stored);
    QCOMPARE(isMyGardenPick(site), pickerGarden);
}

void tst_entryrecord::rareSpecies_data()
{
    QTest::addColumn<QString>("species");
    QTest::addColumn<bool>("rare");
    QTest::newRow("marked") << "Bittern (R)" << true;
    QTest::newRow("small r") << "bittern (r)" << true;
    QTest::newRow("mark inside") << "Bittern (R) juvenile" << true;
    QTest::newRow("unverified mark") << "Bittern (R)**" << true;
    QTest::newRow("no brackets") << "Bittern R" << false;
    QTest::newRow("unclosed") << "Bittern (R" << false;
    QTest::newRow("plain") << "Blackbird" << false;
}

void tst_entryrecord::rareSpecies()
{
    QFETCH(QString, species);
    QFETCH(bool, rare);
    QCOMPARE(isRareSpecies(species), rare);
}

void tst_entryrecord::duplicates_data()
{
    QTest::addColumn<Rows>("held");
    QTest::addColumn<bool>("fromFile"); // held as lines read from a month file, not as records entered
    QTest::addColumn<QStringList>("line");
    QTest::addColumn<bool>("duplicate");

    const QStringList r = record();
    QTest::newRow("empty set") << Rows{} << false << r << false;
    QTest::newRow("same record") << Rows{record("a"), r} << false << r << true;
    QTest::newRow("case only") << Rows{r} << false << upper(r) << true;
    QTest::newRow("other count") << Rows{r} << false << record({}, "4") << false;
    QTest::newRow("other comment") << Rows{r} << false << record("by the pond") << false;
    QTest::newRow("comment only in the new") << Rows{record()} << false << record("x") << false;
    QTest::newRow("accents differ in case") << Rows{record("Élan")} << false << record("éLAN") << true;
    QTest::newRow("same record from a file") << Rows{r} << true << upper(r) << true;
    // A short line of a file holds empty fields past its end: it is not a record with those fields filled.
    QTest::newRow("short row matching") << Rows{r.mid(0, 3)} << true << r << false;
    QTest::newRow("short row, case only") << Rows{upper(r.mid(0, 5))} << true << r << false;
    QTest::newRow("short row differing") << Rows{QStringList{"Blackbird", "Turdus"}} << true << r << false;
    QTest::newRow("short row, the rest empty") << Rows{r.mid(0, 13)} << true << record("") << true;
    // Fields past the fourteenth are kept for the file but are not part of the record.
    QTest::newRow("longer row") << Rows{r + QStringList{"extra"}} << true << r << true;
    QTest::newRow("tab inside a held comment") << Rows{record("a\tb")} << false << r << false;
    QTest::newRow("tab inside both comments") << Rows{record("a\tb")} << false << record("A\tB") << true;
    QTest::newRow("tab makes the held row short") << Rows{QStringList{"Blackbird\tTurdus merula"}} << false << r
                                                  << false;
}

void tst_entryrecord::duplicates()
{
    QFETCH(Rows, held);
    QFETCH(bool, fromFile);
    QFETCH(QStringList, line);
    QFETCH(bool, duplicate);
    RecordStore store;
    if (fromFile) {
        QByteArray bytes = store.header().join(u'\t').toLatin1();
        for (const QStringList& row : held)
            bytes += "\r\n" + row.join(u'\t').toLatin1();
        store.replaceRecords(parseRecordFile(bytes).rows);
    } else {
        for (const QStringList& row : held)
            store.append(row, false);
    }
    QCOMPARE(store.RecordExists(line), duplicate);
}

void tst_entryrecord::recordExists_data()
{
    QTest::addColumn<Rows>("held");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<bool>("duplicate");

    QTest::newRow("case only, after another") << Rows{record("a"), record()} << upper(record()) << true;
    // A tab pasted into a comment is stored as a blank, and the new record is compared as it would be stored.
    QTest::newRow("tab hides no duplicate") << Rows{record("a\tb")} << record("a\tb") << true;
    QTest::newRow("tab against its blank") << Rows{record("a b")} << record("A\tB") << true;
    QTest::newRow("tab invents no duplicate") << Rows{record("a")} << record("a\tb") << false;
    QTest::newRow("line break in a comment") << Rows{record("a\r\nb")} << record("a  b") << true;
}

void tst_entryrecord::recordExists()
{
    QFETCH(Rows, held);
    QFETCH(QStringList, added);
    QFETCH(bool, duplicate);
    RecordStore store;
    for (const QStringList& row : held)
        store.append(row, false);
    QCOMPARE(store.RecordExists(added), duplicate);
    // The index follows edits and removals as well as appends; the equal record is the last one held.
    if (duplicate) {
        store.setField(store.count() - 1, int(RecordField::Quantity), "99");
        QVERIFY(!store.RecordExists(added));
        store.append(added, false);
        QVERIFY(store.RecordExists(added));
        store.removeAt(store.count() - 1);
        QVERIFY(!store.RecordExists(added));
        // A deletion taken back puts the record in its old place; an edit is weighed against the other rows.
        store.insertRecordLine(0, RecordRows::cleaned(added).join(u'\t'), false);
        QVERIFY(store.RecordExists(added));
        QVERIFY(!store.recordExistsBesides(0, added));
        QVERIFY(store.recordExistsBesides(store.count() - 1, added));
    }
}

void tst_entryrecord::duplicatesAreCounted()
{
    RecordStore store;
    const QStringList r = record();
    store.append(r, false);
    store.append(upper(r), false);
    store.append(record("other"), false);
    store.removeAt(0); // one of two equal records
    QVERIFY(store.RecordExists(r));
    store.removeAt(1);
    QVERIFY(store.RecordExists(r));
    QVERIFY(!store.RecordExists(record("other")));
    store.removeAt(0);
    QVERIFY(!store.RecordExists(r));
    store.append(r, false);
    store.clear();
    QVERIFY(!store.RecordExists(r));
}

// The duplicate index's table against a plain map, through growth, repeats and removals that close gaps,
// and counts past what a slot holds.
void tst_entryrecord::keyCountsFollowAMap_data()
{
    QTest::addColumn<int>("distinct");
    QTest::addColumn<int>("steps");
    QTest::newRow("many keys") << 300 << 20000;
    QTest::newRow("few keys, many of each") << 3 << 4000;
}

void tst_entryrecord::keyCountsFollowAMap()
{
    QFETCH(int, distinct);
    QFETCH(int, steps);
    KeyCounts counts;
    std::map<quint64, int> expected;
    const auto keyOf = [](quint64 k) { return k * 0x9E3779B97F4A7C15ULL; };
    const auto check = [&] {
        for (quint64 k = 1; k <= quint64(distinct); ++k) {
            const auto it = expected.find(keyOf(k));
            QCOMPARE(counts.count(keyOf(k)), it == expected.end() ? 0 : it->second);
        }
    };
    quint64 seed = 1;
    counts.remove(7); // nothing held yet
    for (int step = 0; step < steps; ++step) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const quint64 key = keyOf((seed >> 33) % quint64(distinct) + 1);
        if (step % 3 == 2) {
            counts.remove(key);
            if (auto it = expected.find(key); it != expected.end() && --it->second == 0)
                expected.erase(it);
        } else {
            counts.add(key);
            ++expected[key];
        }
        if (step % 97 == 0)
            check();
    }
    check();
    for (auto& [key, n] : expected) { // every one taken away again
        while (n-- > 0)
            counts.remove(key);
        QCOMPARE(counts.count(key), 0);
    }
    counts.add(keyOf(1));
    counts.reset(10);
    QCOMPARE(counts.count(keyOf(1)), 0);
}

// The store's row order against a plain vector: appends, then insertions and removals anywhere that split
// blocks and empty them, read back in order and out of it.
void tst_entryrecord::blockListFollowsAVector()
{
    BlockList<int> list;
    std::vector<int*> expected;
    std::vector<int> values(5000);
    for (int i = 0; i < int(values.size()); ++i)
        values[size_t(i)] = i;
    const auto check = [&] {
        QCOMPARE(list.size(), int(expected.size()));
        for (int i = 0; i < list.size(); ++i)
            QCOMPARE(list.at(i), expected[size_t(i)]);
        for (int i = list.size() - 1; i >= 0; i -= 37)
            QCOMPARE(list.at(i), expected[size_t(i)]);
    };
    for (int i = 0; i < 1500; ++i) {
        list.push_back(&values[size_t(i)]);
        expected.push_back(&values[size_t(i)]);
    }
    check();
    quint64 seed = 7;
    int next = 1500;
    for (int step = 0; step < 6000; ++step) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const int size = list.size();
        // Most changes in one place, so that a block fills past splitting and another empties.
        const int place = step < 2000 ? 700 + int((seed >> 33) % 5) : int((seed >> 33) % quint64(size + 1));
        if ((step < 2000 ? step % 4 != 3 : step % 2 == 0) || size == 0) {
            int* p = &values[size_t(next++ % int(values.size()))];
            list.insert(std::min(place, size), p);
            expected.insert(expected.begin() + std::min(place, size), p);
        } else {
            list.erase(std::min(place, size - 1));
            expected.erase(expected.begin() + std::min(place, size - 1));
        }
        if (step % 500 == 0)
            check();
    }
    check();
    while (list.size() > 0) { // down to nothing from the front
        list.erase(0);
        expected.erase(expected.begin());
    }
    check();
    list.push_back(&values[0]);
    QCOMPARE(list.at(0), &values[0]);
}

void tst_entryrecord::fileRecordsAreFound_data()
{
    QTest::addColumn<QByteArray>("comment"); // as the file holds it, in Windows-1252
    QTest::addColumn<QString>("typed");
    // Lines of every length modulo the sixteen bytes the key is built from; letters outside ASCII fold too,
    // in a run of plain ASCII or not.
    const QByteArray letters = "abcdefghijklmnopq[@`{";
    for (int n = 0; n <= letters.size(); ++n)
        QTest::newRow(qPrintable(QStringLiteral("%1 letters").arg(n)))
            << letters.left(n) << QString::fromLatin1(letters.left(n)).toUpper();
    QTest::newRow("accented") << QByteArray("caf\xe9 \xc9t\xe9") << QStringLiteral("CAF\u00c9 \u00e9T\u00c9");
    QTest::newRow("accented, past sixteen") << QByteArray("a long comment, caf\xe9 \xc9t\xe9 and more")
                                            << QStringLiteral("A LONG COMMENT, CAF\u00c9 \u00e9T\u00c9 AND MORE");
    QTest::newRow("euro sign") << QByteArray("5 \x80 fee") << QStringLiteral("5 \u20ac FEE");
    QTest::newRow("ligature and caron") << QByteArray("\x8c\x8a\x9f") << QStringLiteral("\u0153\u0161\u00ff");
    // Micro folds to a letter the code page lacks; a Kelvin sign, which it lacks, folds to a plain k.
    QTest::newRow("micro sign") << QByteArray("5 \xb5m, a long way past sixteen")
                                << QStringLiteral("5 \u039cM, A LONG WAY PAST SIXTEEN");
    QTest::newRow("kelvin sign typed") << QByteArray("300 k") << QStringLiteral("300 \u212a");
}

// A record read from a month file is found by the duplicate test when the same record is typed in
// another case.
void tst_entryrecord::fileRecordsAreFound()
{
    QFETCH(QByteArray, comment);
    QFETCH(QString, typed);
    QStringList fields = record();
    QByteArray file = "header\r\n";
    for (const QString& f : fields.mid(0, 13))
        file += f.toLatin1() + '\t';
    file += comment + "\r\n";
    RecordStore store;
    store.replaceRecords(parseRecordFile(file).rows);
    QCOMPARE(store.count(), 1);
    fields[13] = typed;
    QVERIFY(store.RecordExists(fields));
    fields[13] = typed + QStringLiteral("x");
    QVERIFY(!store.RecordExists(fields));
}

QTEST_GUILESS_MAIN(tst_entryrecord)
#include "tst_entryrecord.moc"
