#include "records/Cp1252.h"
#include "records/FileIdentity.h"
#include "records/MonthFile.h"
#include "records/MonthInUse.h"
#include "records/RecordStore.h"
#include "records/TextFile.h"
#include "support/AppState.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace mera;

namespace {
const QString kMonthFile = QStringLiteral(MERA_TEST_DATA_DIR "/records/Hart MI_March_2012.tsv");
const QByteArray kHeader = QByteArrayLiteral(
    "Vernacular\tTaxon\tSite\tGridref\tVC\tRecorder\tDeterminer\tDate\tQuantity\tMethod\tSex\tStage\tStatus\tComments");

QStringList record(const QString& species, const QString& comment = QString())
{
    return {species,   "Taxon",        "Site",         "SK1234", "55",
            "Hart MI", "Hart MI",      "05/03/2012",   "1",      "Field record / observation",
            "0",       "Not Recorded", "Not Recorded", comment};
}

QByteArray readAll(const QString& path)
{
    return test::TestEnv::readFile(path);
}
} // namespace

class tst_monthfile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTripIsByteForByte();
    void largeFileRoundTrips();
    void loadRules_data();
    void loadRules();
    void otherLineEnds_data();
    void otherLineEnds();
    void windows1252Text();
    void everyByteRoundTrips();
    void linesGoBackAsTheyCame();
    void changedFileSavesItsLines_data();
    void changedFileSavesItsLines();
    void byteOrderMarks_data();
    void byteOrderMarks();
    void filesWithoutRecords_data();
    void filesWithoutRecords();
    void damagedAndForeignText_data();
    void damagedAndForeignText();
    void lettersASaveChanges();
    void partialLastLine();
    void plainLettersForTheCodePage_data();
    void plainLettersForTheCodePage();
    void fieldsNeverHoldBreaks();
    void emptySaveAndMissingFile();
    void failedWriteKeepsOldFile();
    void writeGridToFile_data();
    void writeGridToFile();
    void fileNames();
    void splitFileName_data();
    void splitFileName();
    void monthInUse();
    void monthOfAFileName_data();
    void monthOfAFileName();
};

void tst_monthfile::roundTripIsByteForByte()
{
    test::TestEnv env;
    RecordStore store;
    QVERIFY(readRecordFile(store, kMonthFile));
    QCOMPARE(store.count(), 3);
    QCOMPARE(store.field(0, 0), QStringLiteral("Robin"));
    QCOMPARE(store.field(2, 2), QStringLiteral("**Garden Leicester Hart MI"));
    QCOMPARE(store.field(1, 13), QString());
    QCOMPARE(QList<bool>({store.isRare(0), store.isRare(1), store.isRare(2)}), QList<bool>({false, true, false}));

    const QString saved = env.root() + "/saved.tsv";
    QCOMPARE(SaveRecords(store, saved), SaveResult::Saved);
    const QByteArray bytes = readAll(saved);
    QCOMPARE(bytes, readAll(kMonthFile));
    QVERIFY(bytes.contains("\t\r\nWren")); // an empty comment leaves the line ending in a tab
    QVERIFY(bytes.endsWith("near the pond\r\n"));
}

// A file large enough to be read into a buffer of large pages loads and saves back as it came.
void tst_monthfile::largeFileRoundTrips()
{
    test::TestEnv env;
    const QByteArray small = readAll(kMonthFile);
    const qsizetype headerEnd = small.indexOf("\r\n") + 2;
    const QByteArray body = small.mid(headerEnd);
    QByteArray large = small.left(headerEnd);
    int copies = 0;
    while (large.size() <= kLargeBuffer + (qsizetype(2) << 20)) {
        large += body;
        ++copies;
    }
    const QString path = env.root() + "/Hart MI_March_2012.tsv";
    test::TestEnv::writeFile(path, large);
    RecordStore store;
    QVERIFY(readRecordFile(store, path));
    QCOMPARE(store.count(), 3 * copies);
    QCOMPARE(store.field(store.count() - 1, 2), QStringLiteral("**Garden Leicester Hart MI"));
    QCOMPARE(SaveRecords(store, path), SaveResult::Saved);
    QCOMPARE(readAll(path), large);
}

void tst_monthfile::loadRules_data()
{
    QTest::addColumn<QString>("body"); // the file after its first line
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<bool>>("rare");

    const QString tail = "\tT\tS\tSK1\t55\tH\tH\t01/03/2012\t1\tM\t0\tN\tN\tc";
    const QString robin = "Robin" + tail;
    QTest::newRow("first line is a record: skipped all the same") << robin + "\r\n"
                                                                  << QStringList{robin} << QList<bool>{false};
    QTest::newRow("header again, empty lines; other lines starting Vernac are records")
        << "\r\n" + QString::fromLatin1(kHeader) + "\r\n" + robin + "\r\n\r\nVernacular copy\r\n"
        << QStringList{robin, "Vernacular copy" + QString(13, '\t')} << QList<bool>{false, false};
    QTest::newRow("a species beginning Vernac") << "Vernacular Hawk" + tail + "\r\n"
                                                << QStringList{"Vernacular Hawk" + tail} << QList<bool>{false};
    QTest::newRow("Vernac is matched with case") << "vernacular" + tail + "\r\n"
                                                 << QStringList{"vernacular" + tail} << QList<bool>{false};
    QTest::newRow("(R) and (r)") << "Kite (R)" + tail + "\r\nOwl (r)" + tail + "\r\n"
                                 << QStringList{"Kite (R)" + tail, "Owl (r)" + tail} << QList<bool>{true, false};
    QTest::newRow("(R) outside the species is not rare") << robin + " (R)\r\n"
                                                         << QStringList{robin + " (R)"} << QList<bool>{false};
    QTest::newRow("short lines padded") << QStringLiteral("Dunnock\tPrunella\r\nJay\r\n")
                                        << QStringList{"Dunnock\tPrunella" + QString(12, '\t'),
                                                       "Jay" + QString(13, '\t')}
                                        << QList<bool>{false, false};
    QTest::newRow("fields past the fourteenth dropped") << robin + "\textra\tmore\r\n"
                                                        << QStringList{robin} << QList<bool>{false};
    QTest::newRow("no break after the last line") << robin << QStringList{robin} << QList<bool>{false};
    // In a file with CR LF ends, a lone CR or LF is part of its field, cleaned to a space.
    QTest::newRow("lone CR and LF inside lines of a CR LF file")
        << robin + "\rOwl\nJay\r\n\n\rWren"
        << QStringList{robin + " Owl Jay", "  Wren" + QString(13, '\t')} << QList<bool>{false, false};
    QTest::newRow("a comment holding a lone CR stays one record")
        << robin + " seen at dusk\rnear gate\r\nWren\r\n"
        << QStringList{robin + " seen at dusk near gate", "Wren" + QString(13, '\t')} << QList<bool>{false, false};
}

void tst_monthfile::otherLineEnds_data()
{
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("LF, as editors here save") << QByteArray("\n");
    QTest::newRow("lone CR") << QByteArray("\r");
    QTest::newRow("CR LF") << QByteArray("\r\n");
}

void tst_monthfile::otherLineEnds()
{
    // A file saved by another program keeps its records, and the next save writes them with CR LF.
    QFETCH(QByteArray, lineEnd);
    test::TestEnv env;
    const QByteArray original = readAll(kMonthFile);
    QByteArray converted = original;
    converted.replace("\r\n", lineEnd);
    const QString path = env.root() + "/Hart MI_March_2012.tsv";
    test::TestEnv::writeFile(path, converted);
    RecordStore store;
    QVERIFY(readRecordFile(store, path));
    QCOMPARE(store.count(), 3);
    QCOMPARE(SaveRecords(store, path), SaveResult::Saved);
    QCOMPARE(readAll(path), original);
}

void tst_monthfile::loadRules()
{
    QFETCH(QString, body);
    QFETCH(QStringList, lines);
    QFETCH(QList<bool>, rare);
    test::TestEnv env;
    const QString path = env.root() + "/file.tsv";
    test::TestEnv::writeFile(path, kHeader + "\r\n" + body.toLatin1());
    RecordStore store;
    QVERIFY(readRecordFile(store, path));
    QStringList gotLines;
    QList<bool> gotRare;
    for (int row = 0; row < store.count(); ++row) {
        gotLines << store.line(row);
        gotRare << store.isRare(row);
        QCOMPARE(store.line(row).count('\t'), RecordStore::kFields - 1);
    }
    QCOMPARE(gotLines, lines);
    QCOMPARE(gotRare, rare);
}

void tst_monthfile::windows1252Text()
{
    test::TestEnv env;
    const QString path = env.root() + "/accents.tsv";
    const QByteArray line = "Caf\xe9 Warbler\tT\tS\tSK1\t55\tH\tH\t01/03/2012\t1\tM\t0\tN\tN\t\xa3"
                            "5 \x93ringed\x94";
    test::TestEnv::writeFile(path, kHeader + "\r\n" + line + "\r\n");
    RecordStore store;
    QVERIFY(readRecordFile(store, path));
    QCOMPARE(store.field(0, 0), QString::fromUtf8("Café Warbler"));
    QCOMPARE(store.field(0, 13), QString::fromUtf8("£5 “ringed”"));

    // Characters the code page lacks stay whole in memory and reach the file as plain letters or "?".
    store.append(record(QString::fromUtf8("Łabędź"), QString::fromUtf8("seen 🐦 x")), false);
    QCOMPARE(store.field(1, 0), QString::fromUtf8("Łabędź"));
    QCOMPARE(SaveRecords(store, path), SaveResult::Saved);
    const QByteArray bytes = readAll(path);
    QVERIFY(bytes.startsWith(QByteArray(kHeader + "\r\n" + line + "\r\n")));
    QVERIFY(bytes.contains("Labedz\tTaxon"));
    QVERIFY(bytes.contains("\tseen ? x\r\n"));
    for (const char c : bytes)
        QVERIFY2(uchar(c) >= 0x20 || c == '\t' || c == '\r' || c == '\n', "control byte in the file");
}

void tst_monthfile::everyByteRoundTrips()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = fromCp1252(all);
    QCOMPARE(text.size(), 256);
    for (const int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        QCOMPARE(text.at(b).unicode(), char16_t(b)); // as Windows reads them
    QCOMPARE(toCp1252(text), all);

    // An edited record holding one of them keeps it.
    test::TestEnv env;
    const QString path = env.root() + "/undefined.tsv";
    test::TestEnv::writeFile(path, kHeader + "\r\nA\x81\x8D\x8F\x90\x9D" + "\t\t\t\t\t\t\t\t\t\t\t\t\tx\r\n");
    RecordStore store;
    QVERIFY(readRecordFile(store, path));
    store.setField(0, 13, "edited");
    QCOMPARE(SaveRecords(store, path), SaveResult::Saved);
    QCOMPARE(readAll(path), kHeader + "\r\nA\x81\x8D\x8F\x90\x9D" + "\t\t\t\t\t\t\t\t\t\t\t\t\tedited\r\n");
}

void tst_monthfile::linesGoBackAsTheyCame()
{
    // Short lines, fields past the fourteenth and odd bytes are the user's: only an edit changes a line.
    test::TestEnv env;
    const QByteArray robin = "Robin\tT\tS\tSK1\t55\tH\tH\t01/03/2012\t1\tM\t0\tN\tN\tc";
    const QByteArray lines[] = {
        "Dunnock\tPrunella",
        robin + "\textra\tmore",
        "Jay\t\x81\xff odd bytes",
        robin + "\t",
    };
    QByteArray file = kHeader + "\r\n";
    for (const QByteArray& line : lines)
        file += line + "\r\n";
    const QString path = env.root() + "/kept.tsv";
    test::TestEnv::writeFile(path, file);
    RecordStore store;
    QVERIFY(readRecordFile(store, path));
    QCOMPARE(store.count(), 4);
    QCOMPARE(store.field(0, 1), QStringLiteral("Prunella"));
    QCOMPARE(store.field(0, 13), QString());
    QCOMPARE(store.field(1, 13), QStringLiteral("c"));
    // The duplicate rule weighs the fourteen fields, whatever else the line holds.
    for (int row = 0; row < store.count(); ++row)
        QVERIFY(store.RecordExists(store.line(row).split('\t')));
    QCOMPARE(SaveRecords(store, path), SaveResult::Saved);
    QCOMPARE(readAll(path), file);

    store.setField(1, 8, "3");
    QCOMPARE(SaveRecords(store, path), SaveResult::Saved);
    QCOMPARE(readAll(path), QByteArray(file).replace("2012\t1\tM\t0\tN\tN\tc\textra", "2012\t3\tM\t0\tN\tN\tc\textra"));
}

// A save writes the lines a file gave back as they came, whatever was changed, taken out, put back or
// added among them, and tells what the new file holds before it replaces the old.
void tst_monthfile::changedFileSavesItsLines_data()
{
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<QByteArray>("between"); // what lies between the records' lines at the middle
    QTest::addColumn<QString>("change");

    const QByteArray crLf = "\r\n";
    for (const char* change : {"none", "edit middle", "delete first", "delete middle", "delete last",
                               "put back middle", "add", "edit every other"}) {
        QTest::addRow("%s", change) << crLf << crLf << QString::fromLatin1(change);
    }
    QTest::newRow("LF") << QByteArray("\n") << QByteArray("\n") << "edit middle";
    QTest::newRow("lone CR") << QByteArray("\r") << QByteArray("\r") << "none";
    QTest::newRow("empty line") << crLf << QByteArray("\r\n\r\n") << "none";
    QTest::newRow("header again") << crLf << QByteArray("\r\n" + kHeader + "\r\n") << "delete middle";
    QTest::newRow("damaged line") << crLf << QByteArrayLiteral("\r\nbroken\0line\r\n") << "add";
    QTest::newRow("lone LF inside a line") << crLf << QByteArray("\n") << "none";
}

void tst_monthfile::changedFileSavesItsLines()
{
    QFETCH(QByteArray, lineEnd);
    QFETCH(QByteArray, between);
    QFETCH(QString, change);
    test::TestEnv env;
    // Long enough that most of it goes out in one piece.
    QList<QByteArray> lines;
    for (int i = 0; i < 6000; ++i) {
        lines << "Robin\tErithacus rubecula\tSite " + QByteArray::number(i) +
                     "\tSK1234\t55\tHart MI\tHart MI\t05/03/2012\t1\tField record / observation\t0\tNot Recorded"
                     "\tNot Recorded\t" + (i % 3 ? "a comment" : "");
    }
    const int middle = 3000;
    QByteArray file = kHeader + lineEnd;
    for (int i = 0; i < lines.size(); ++i)
        file += lines[i] + (i == middle - 1 ? between : lineEnd);
    if (between == "\n" && lineEnd == "\r\n") // two lines joined by a lone LF read as one record
        lines[middle - 1] += " " + lines.takeAt(middle);
    const QString path = env.root() + "/Hart MI_March_2012.tsv";
    test::TestEnv::writeFile(path, file);
    RecordStore store;
    QVERIFY(readRecordFile(store, path));
    QCOMPARE(store.count(), lines.size());

    const auto edit = [&](int row) {
        store.setField(row, 13, "changed");
        lines[row] = lines[row].left(lines[row].lastIndexOf('\t') + 1) + "changed";
    };
    if (change == "edit middle")
        edit(middle);
    if (change == "edit every other") {
        for (int row = 0; row < lines.size(); row += 2)
            edit(row);
    }
    const std::pair<const char*, int> deletions[] = {{"delete first", 0}, {"delete middle", middle}, {"delete last", -1}};
    for (const auto& [name, row] : deletions) {
        if (change == name) {
            const int at = row < 0 ? store.count() - 1 : row;
            store.removeAt(at);
            lines.removeAt(at);
        }
    }
    if (change == "put back middle") {
        const QString kept = store.keptLine(middle);
        store.removeAt(middle);
        store.insertRecordLine(middle, kept, false);
    }
    if (change == "add") {
        store.append(record("Wren"), false);
        lines << toCp1252(record("Wren").join('\t'));
    }

    FileIdentity told;
    QVERIFY(saveRecordFile(store, path, [&](const FileIdentity& identity) { told = identity; }));
    const QByteArray expected = kHeader + "\r\n" + lines.join("\r\n") + "\r\n";
    QCOMPARE(readAll(path), expected);
    QVERIFY(told.sameContent(FileIdentity::ofBytes(expected)));
    QVERIFY(told.sameContent(savedFileIdentity(store)));
    QCOMPARE(gridFileBytes(store, 0, u'\t') + "\r\n", expected);
}

void tst_monthfile::byteOrderMarks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("species");
    const QString text =
        QString::fromLatin1(kHeader) + "\r\n" + QString::fromUtf8("Brünnich's Guillemot\tUria lomvia") + "\r\n";
    const auto utf16 = [&](bool little) {
        QByteArray bytes = little ? "\xFF\xFE" : "\xFE\xFF";
        for (const QChar c : text) {
            const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
            bytes.append(little ? lo : hi).append(little ? hi : lo);
        }
        return bytes;
    };
    QTest::newRow("UTF-8 with its mark") << "\xEF\xBB\xBF" + text.toUtf8() << QString::fromUtf8("Brünnich's Guillemot");
    QTest::newRow("UTF-16 little-endian") << utf16(true) << QString::fromUtf8("Brünnich's Guillemot");
    QTest::newRow("UTF-16 big-endian") << utf16(false) << QString::fromUtf8("Brünnich's Guillemot");
    // Without a mark the bytes are taken as the format's code page: shown oddly, but kept exactly.
    QTest::newRow("UTF-8 without a mark") << text.toUtf8() << QString::fromUtf8("BrÃ¼nnich's Guillemot");
}

void tst_monthfile::byteOrderMarks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, species);
    test::TestEnv env;
    const QString path = env.root() + "/marked.tsv";
    test::TestEnv::writeFile(path, bytes);
    RecordStore store;
    QVERIFY(readRecordFile(store, path));
    QCOMPARE(store.count(), 1);
    QCOMPARE(store.field(0, 0), species);
    QCOMPARE(store.field(0, 1), QStringLiteral("Uria lomvia"));
    QCOMPARE(SaveRecords(store, path), SaveResult::Saved);
    QCOMPARE(readAll(path), kHeader + "\r\n" + toCp1252(species) + "\tUria lomvia\r\n");
}

void tst_monthfile::filesWithoutRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("noRecords");
    const QByteArray robin = "Robin\tT\tS\tSK1\t55\tH\tH\t01/03/2012\t1\tM\t0\tN\tN\tc";
    QByteArray huge = kHeader;
    for (int i = 0; i < 2000; ++i)
        huge += "\t" + robin; // the breaks lost: one line
    QByteArray utf16;
    for (const char c : QByteArray(kHeader + "\r\n" + robin + "\r\n"))
        utf16.append(c).append('\0');
    QTest::newRow("only NUL bytes") << QByteArray(4096, '\0') << true;
    QTest::newRow("one huge line") << huge << true;
    QTest::newRow("UTF-16 without its mark") << utf16 << true;
    QTest::newRow("NUL inside a record") << kHeader + "\r\n" + robin + QByteArray("\0\r\n", 3) << true;
    QTest::newRow("one record, no header") << robin + "\r\n" << true;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("header alone") << kHeader + "\r\n\r\n" << false;
}

void tst_monthfile::filesWithoutRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, noRecords);
    test::TestEnv env;
    const QString path = env.root() + "/odd.tsv";
    test::TestEnv::writeFile(path, bytes);
    RecordStore store;
    store.append(record("Wren"), false);
    RecordFileNotes notes;
    QCOMPARE(readRecordFile(store, path, &notes), !noRecords);
    QCOMPARE(notes.noRecords, noRecords);
    // A file that gives nothing leaves the grid as it was; a header alone empties it.
    QCOMPARE(store.count(), noRecords ? 1 : 0);
    QCOMPARE(readAll(path), bytes);
}

void tst_monthfile::damagedAndForeignText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("species");
    QTest::addColumn<QList<int>>("damaged");
    QTest::addColumn<bool>("notMonthFile");
    const QByteArray tail = "\tT\tS\tSK1\t55\tH\tH\t01/03/2012\t1\tM\t0\tN\tN\tc";
    const QByteArray head = kHeader + "\r\n";
    const QByteArray nul(1, '\0');
    QTest::newRow("a NUL in one record") << head + "Robin" + tail + "\r\nJay" + nul + tail + "\r\nWren" + tail + "\r\n"
                                         << QStringList{"Robin", "Wren"} << QList<int>{3} << false;
    QTest::newRow("NULs in two records, LF ends")
        << head.chopped(2) + "\nRobin" + tail + "\n" + nul + nul + "\nWren" + tail + "\nJ" + nul + "y\n"
        << QStringList{"Robin", "Wren"} << QList<int>{3, 5} << false;
    QTest::newRow("a line longer than any record")
        << head + "Robin" + tail + "\r\n" + QByteArray(kLongestRecordLine + 1, 'x') + "\r\nWren" + tail
        << QStringList{"Robin", "Wren"} << QList<int>{3} << false;
    QTest::newRow("a record as long as may be")
        << head + QByteArray(kLongestRecordLine - tail.size(), 'x') + tail << QStringList{QString(kLongestRecordLine - tail.size(), 'x')}
        << QList<int>{} << false;
    QTest::newRow("a letter") << QByteArray("Dear members,\r\nThe meeting is on Tuesday.\r\nBring tea.\r\n")
                              << QStringList{} << QList<int>{} << true;
    QTest::newRow("a table of other columns") << QByteArray("Name\tTown\r\nHart\tDunby\r\nLee\tOakham\r\n")
                                              << QStringList{} << QList<int>{} << true;
    QTest::newRow("no heading, records") << "Robin" + tail + "\r\nWren" + tail + "\r\nJay\r\n"
                                         << QStringList{"Wren", "Jay"} << QList<int>{} << false;
    QTest::newRow("heading, short lines") << head + "Jay\r\nOwl\tStrix\r\n" << QStringList{"Jay", "Owl"}
                                          << QList<int>{} << false;
}

void tst_monthfile::damagedAndForeignText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, species);
    QFETCH(QList<int>, damaged);
    QFETCH(bool, notMonthFile);
    test::TestEnv env;
    const QString path = env.root() + "/odd.tsv";
    test::TestEnv::writeFile(path, bytes);
    RecordStore store;
    store.append(record("Dunnock"), false);
    RecordFileNotes notes;
    QCOMPARE(readRecordFile(store, path, &notes), !notMonthFile);
    QCOMPARE(notes.notMonthFile, notMonthFile);
    QCOMPARE(notes.damagedLines, damaged);
    QVERIFY(!notes.noRecords);
    QStringList got;
    for (int row = 0; row < store.count(); ++row)
        got << store.field(row, 0);
    // Text that is not a month file leaves the grid as it was.
    QCOMPARE(got, notMonthFile ? QStringList{"Dunnock"} : species);
}

void tst_monthfile::lettersASaveChanges()
{
    // A marked file may hold letters the society's files cannot: the load says which records a save changes.
    const QString text = QString::fromLatin1(kHeader) + "\r\n" + QString::fromUtf8("Robin\tT\tŁódź Park\r\n") +
                         QString::fromUtf8("Café Wren\tT\tS\r\n") + QString::fromUtf8("Jay\tT\tS\t\t\t\t\t\t\t\t\t\t\t鳥\r\n");
    test::TestEnv env;
    const QString path = env.root() + "/marked.tsv";
    test::TestEnv::writeFile(path, "\xEF\xBB\xBF" + text.toUtf8());
    RecordStore store;
    RecordFileNotes notes;
    QVERIFY(readRecordFile(store, path, &notes));
    QCOMPARE(store.count(), 3);
    QCOMPARE(notes.changedOnSave.size(), 2);
    QCOMPARE(notes.changedOnSave[0].line, 2);
    QCOMPARE(notes.changedOnSave[0].record, QString::fromUtf8("Robin\tT\tŁódź Park"));
    QCOMPARE(notes.changedOnSave[1].line, 4);
    QCOMPARE(SaveRecords(store, path), SaveResult::Saved);
    const QByteArray saved = readAll(path);
    QVERIFY(saved.contains(toCp1252(notes.changedOnSave[0].saved)));
    QVERIFY(saved.contains(toCp1252(notes.changedOnSave[1].saved)));
    QVERIFY(saved.contains(toCp1252(QString::fromUtf8("Café Wren")))); // a letter the code page has: kept
}

void tst_monthfile::partialLastLine()
{
    test::TestEnv env;
    const QByteArray whole = readAll(kMonthFile);
    const QString path = env.root() + "/cut.tsv";
    const QByteArray cut = whole.left(whole.size() - 30); // the last record loses its end
    test::TestEnv::writeFile(path, cut);
    RecordStore store;
    RecordFileNotes notes;
    QVERIFY(readRecordFile(store, path, &notes));
    QCOMPARE(notes.partialLine, 4);
    QCOMPARE(store.count(), 3); // the partial record is kept: it is the user's data
    QCOMPARE(SaveRecords(store, path), SaveResult::Saved);
    QCOMPARE(readAll(path), cut + "\r\n");

    QVERIFY(readRecordFile(store, kMonthFile, &notes));
    QCOMPARE(notes.partialLine, 0);
}

void tst_monthfile::plainLettersForTheCodePage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("in the code page") << QString::fromUtf8("Café £5 “x” Œ")
                                      << QByteArray("Caf\xe9 \xa3"
                                                    "5 \x93x\x94 \x8c");
    QTest::newRow("accent off") << QString::fromUtf8("Dvořák Ő") << QByteArray("Dvor\xe1k O");
    QTest::newRow("stroke off") << QString::fromUtf8("Łódź łąka")
                                << QByteArray("L\xf3"
                                              "dz laka");
    QTest::newRow("other marks built in") << QString::fromUtf8("Đ đ Ħ ħ ı Ŧ ŧ Ŋ ƀ") << QByteArray("D d H h i T t N b");
    QTest::newRow("ligatures") << QString::fromUtf8("ĳ ﬁ") << QByteArray("ij fi");
    QTest::newRow("no letter at all") << QString::fromUtf8("→ 🐦 ✓") << QByteArray("? ? ?");
}

void tst_monthfile::plainLettersForTheCodePage()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(toCp1252(text), bytes);
}

void tst_monthfile::fieldsNeverHoldBreaks()
{
    RecordStore store;
    store.append({"Ro\tbin", "Eri\rthacus", "Bradgate\nPark"}, false);
    QCOMPARE(store.line(0), QStringLiteral("Ro bin\tEri thacus\tBradgate Park") + QString(11, '\t'));
    store.setField(0, 13, "two\r\nlines\tand tab");
    QCOMPARE(store.field(0, 13), QStringLiteral("two  lines and tab"));
    store.applyHeaderFormat("^A\tB|<C|>D|E");
    QCOMPARE(store.header().mid(0, 5), QStringList({"A B", "C", "D", "E", ""}));
    QCOMPARE(store.header().size(), RecordStore::kFields);
    QCOMPARE(RecordStore().header().join('\t').toLatin1(), kHeader);
}

void tst_monthfile::emptySaveAndMissingFile()
{
    test::TestEnv env;
    const QString path = env.root() + "/existing.tsv";
    test::TestEnv::writeFile(path, "old\r\n");

    RecordStore store;
    QCOMPARE(SaveRecords(store, path), SaveResult::Empty);
    QCOMPARE(readAll(path), QByteArray("old\r\n"));

    store.append(record("Robin"), true);
    QVERIFY(!readRecordFile(store, env.root() + "/missing.tsv"));
    QCOMPARE(store.count(), 1);
    QVERIFY(store.isRare(0));
}

void tst_monthfile::failedWriteKeepsOldFile()
{
    test::TestEnv env;
    const QString path = env.root() + "/month/Hart MI_March_2012.tsv";
    QDir().mkpath(env.root() + "/month");
    test::TestEnv::writeFile(path, "old whole file\r\n");
    RecordStore store;
    for (int i = 0; i < 300; ++i)
        store.append(record(QStringLiteral("Species %1").arg(i), "a comment long enough to fill the file"), false);

    // The file system refuses to let any file grow past 4 KB: the new file fails half written.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const SaveResult result = SaveRecords(store, path);
    setrlimit(RLIMIT_FSIZE, &old);

    QCOMPARE(result, SaveResult::Failed);
    QCOMPARE(readAll(path), QByteArray("old whole file\r\n"));
    QCOMPARE(QDir(env.root() + "/month").entryList(QDir::Files), QStringList{"Hart MI_March_2012.tsv"});
}

void tst_monthfile::writeGridToFile_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray robin = "Robin\tTaxon\tSite\tSK1234\t55\tHart MI\tHart MI\t05/03/2012\t1\t"
                             "Field record / observation\t0\tNot Recorded\tNot Recorded\t";
    const QByteArray wren = QByteArray(robin).replace("Robin", "Wren") + "c";
    QTest::newRow("replace, header first")
        << 1 << 0 << "\t" << true << QByteArray(kHeader + "\r\n" + robin + "\r\n" + wren + "\r\n");
    QTest::newRow("append records only") << 2 << 1 << "\t" << true
                                         << QByteArray("old\r\n" + robin + "\r\n" + wren + "\r\n");
    QTest::newRow("other separator") << 1 << 2 << "," << true
                                     << QByteArray(QByteArray(wren).replace('\t', ',') + "\r\n");
    QTest::newRow("other mode writes nothing") << 3 << 0 << "\t" << false << QByteArray("old\r\n");
}

void tst_monthfile::writeGridToFile()
{
    QFETCH(int, mode);
    QFETCH(int, firstRow);
    QFETCH(QString, separator);
    QFETCH(bool, written);
    QFETCH(QByteArray, expected);
    test::TestEnv env;
    const QString path = env.root() + "/grid.tsv";
    test::TestEnv::writeFile(path, "old\r\n");
    RecordStore store;
    store.append(record("Robin"), false);
    store.append(record("Wren", "c"), false);
    QCOMPARE(WriteGridToFile(store, firstRow, path, mode, separator.at(0)), written);
    QCOMPARE(readAll(path), expected);
}

void tst_monthfile::fileNames()
{
    QCOMPARE(MakeFileName("Hart MI", "March", "2012"), QStringLiteral("Hart MI_March_2012.tsv"));
    QCOMPARE(GetFilenameFromPath("C:\\Docs\\MERA DB Records\\Hart MI_March_2012.tsv", true),
             QStringLiteral("Hart MI_March_2012.tsv"));
    QCOMPARE(GetFilenameFromPath("/home/a.b/Hart MI_March_2012.tsv", false), QStringLiteral("Hart MI_March_2012"));
    QCOMPARE(GetFilenameFromPath("name.v2.tsv", false), QStringLiteral("name.v2"));
    QCOMPARE(GetFilenameFromPath("/home/a.b/noext", false), QStringLiteral("noext"));
}

void tst_monthfile::splitFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("split");
    QTest::addColumn<QStringList>("parts"); // period, month, year

    QTest::newRow("user, month, year") << "C:\\Recs\\Hart MI_February_2012.tsv" << true
                                       << QStringList{"", "February", "2012"};
    QTest::newRow("with a period") << "/recs/Hart MI_P2_May_2011.tsv" << true << QStringList{"P2", "May", "2011"};
    QTest::newRow("two parts") << "/recs/Hart MI_May.tsv" << false << QStringList{"p", "m", "y"};
    QTest::newRow("five parts") << "/recs/a_b_c_d_e.tsv" << false << QStringList{"p", "m", "y"};
    QTest::newRow("text after the first dot ignored")
        << "/recs/Hart MI_May_2011.old.tsv" << true << QStringList{"", "May", "2011"};
}

void tst_monthfile::splitFileName()
{
    QFETCH(QString, path);
    QFETCH(bool, split);
    QFETCH(QStringList, parts);
    QString period = "p", month = "m", year = "y";
    QCOMPARE(SplitFileName(path, period, month, year), split);
    QCOMPARE(QStringList({period, month, year}), parts);
}

void tst_monthfile::monthInUse()
{
    const MonthInUse march = MonthInUse::forMonth(3, 2012, "Hart MI");
    QCOMPARE(march.FileMonth, 3);
    QCOMPARE(march.FileMonthName, QStringLiteral("March"));
    QCOMPARE(march.FileYear, 12);
    QCOMPARE(march.fileName, QStringLiteral("Hart MI_March_2012.tsv"));
    QVERIFY(march.isMonth("MARCH", "2012") && !march.isMonth("March", "2011"));
}

void tst_monthfile::monthOfAFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("month"); // 0: the name gives no month in use
    QTest::addColumn<int>("year");
    QTest::newRow("period, small letters") << "C:\\Records\\Reed JA_P2_february_2011.tsv" << 2 << 2011;
    QTest::newRow("a year before the list") << "/data/Hart MI_June_1985.tsv" << 6 << 1985;
    QTest::newRow("a copy's number after the year") << "/stick/Hart MI_March_2012 (1).tsv" << 3 << 2012;
    QTest::newRow("not a month") << "/data/Hart MI_Spring_2012.tsv" << 0 << 0;
    QTest::newRow("no year") << "/data/Hart MI_March_twelve.tsv" << 0 << 0;
    QTest::newRow("a five-digit year") << "/data/Hart MI_March_20121.tsv" << 0 << 0;
    QTest::newRow("no parts") << "/data/notes.tsv" << 0 << 0;
}

void tst_monthfile::monthOfAFileName()
{
    QFETCH(QString, path);
    QFETCH(int, month);
    QFETCH(int, year);
    const auto opened = MonthInUse::fromPath(path);
    QCOMPARE(bool(opened), month != 0);
    if (!opened)
        return;
    QCOMPARE(opened->FileMonth, month);
    QCOMPARE(opened->FileMonthName, MonthNames().at(month - 1)); // as the month list spells it
    QCOMPARE(opened->fullYear(), year);
    QCOMPARE(opened->fileName, GetFilenameFromPath(path, true));
}

QTEST_GUILESS_MAIN(tst_monthfile)
#include "tst_monthfile.moc"
