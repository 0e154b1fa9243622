// The exports read back with readers that are not ours (openpyxl for workbooks, Python's strict csv reader for
// CSV) and compared field by field with the records; formula-like text, sensitive species, stable IDs, failed
// writes and the command line.
#include "export/CsvWriter.h"
#include "export/DatasetSettings.h"
#include "export/ExportWords.h"
#include "export/Exporter.h"
#include "export/FormulaGuard.h"
#include "export/ExportLayout.h"
#include "export/ExportRow.h"
#include "export/LibraryExport.h"
#include "export/RecordId.h"
#include "export/SensitiveSpecies.h"
#include "library/LibraryFixture.h"
#include "library/LibrarySelection.h"
#include "library/RecordSearch.h"
#include "main/CommandLine.h"
#include "records/Cp1252.h"
#include "records/MonthFile.h"
#include "records/RecordStore.h"
#include "records/TextFile.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace mera;

namespace {

const QString kReader = QStringLiteral(MERA_TEST_DATA_DIR "/../export/read_export.py");

// Debian's own Python, where python3-openpyxl is installed, before any other on the path.
QString python()
{
    const QString debian = QStringLiteral("/usr/bin/python3");
    return QFile::exists(debian) ? debian : QStringLiteral("python3");
}
const DatasetInfo kDataset{QStringLiteral("Wexmoor Bird Records"), QStringLiteral("CC-BY"),
                           QStringLiteral("Wexmoor Natural History Society")};

QStringList record(const QString& species, const QString& taxon, const QString& site, const QString& grid,
                   const QString& date, const QString& count, const QString& comment)
{
    return {species, taxon,    site, grid, QStringLiteral("55"), QStringLiteral("Hart MI"), QStringLiteral("Hart MI"),
            date,    count,    QStringLiteral("Field record / observation"), QStringLiteral("0"),
            QStringLiteral("Not Recorded"), QStringLiteral("Not Recorded"), comment};
}

// Five records that between them hold every case the formats treat apart.
QList<QStringList> fixture()
{
    return {
        record("Goshawk", "Astur gentilis", "Ashwick Wood", "SK878009", "14/03/2025", "2", "pair displaying"),
        record("Robin", "Erithacus rubecula", "Barrow Hill Quarry", "SK981283", "01/03/2025", "c.50",
               "feeding, with \"others\""),
        record("Wren", "Troglodytes troglodytes", "Ashwick Wood", "SK8700", "02/03/2025", "1",
               QStringLiteral("ringed by \u0141ukasz")), // a letter Windows-1252 lacks
        record("Peregrine (R)**", "", "Quarry Face**", "", "03/03/2025", "1", "=HYPERLINK(\"http://x\")"),
        record("Blackbird", "Turdus merula", "Badger's Holt Farm", "SK855160", "31/03/2025", "12", "-flew off"),
    };
}

void fill(RecordStore& store, const QList<QStringList>& records)
{
    for (const QStringList& r : records)
        store.append(r, false);
}

SensitiveSpecies sensitiveList()
{
    SensitiveSpecies list;
    list.add(QStringLiteral("Goshawk"), QStringLiteral("Astur gentilis"));
    list.add(QStringLiteral("Peregrine"), QStringLiteral("Falco peregrinus"));
    return list;
}

struct ReadBack {
    QJsonObject all;
    QList<QStringList> values; // every cell's value as text
    QList<QStringList> kinds;  // "s", "n", "d" or "f"
};

ReadBack readBack(const QString& path)
{
    QProcess reader;
    reader.start(python(), {kReader, path});
    reader.waitForFinished(60000);
    ReadBack back;
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        qWarning() << reader.readAllStandardError();
        return back;
    }
    back.all = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    for (const QJsonValue& row : back.all.value("rows").toArray()) {
        QStringList values;
        QStringList kinds;
        for (const QJsonValue& cell : row.toArray()) {
            const QJsonObject c = cell.toObject();
            kinds << c.value("t").toString();
            values << (c.value("v").isDouble() ? QString::number(c.value("v").toDouble()) : c.value("v").toString());
        }
        back.values << values;
        back.kinds << kinds;
    }
    return back;
}

ExportResult exportStore(const RecordStore& store, ExportFormat format, const QString& path,
                         const SensitiveSpecies* sensitive = nullptr)
{
    return exportRecords({{&store.rows(), {}, true}}, format, kDataset, sensitive, path);
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

int column(const ReadBack& back, const QString& heading)
{
    return int(back.values.value(0).indexOf(heading));
}

QByteArray monthFileBytes(const QList<QStringList>& records)
{
    QByteArray bytes = toCp1252(QStringLiteral("Vernacular\tTaxon\tSite\tGridref\tVC\tRecorder\tDeterminer\tDate\t"
                                               "Quantity\tMethod\tSex\tStage\tStatus\tComments"));
    for (const QStringList& r : records)
        bytes += "\r\n" + toCp1252(r.join(u'\t'));
    return bytes + "\r\n";
}

// Many records mixing everything the layouts treat apart: sensitive species by either name and with markers,
// grid references of every size, blank and bad; dates and counts in odd forms; text to quote, to make inert,
// outside ASCII and outside Windows-1252; copies of one record; names in need of tidying.
QList<QStringList> variedRecords()
{
    const char* const species[][2] = {
        {"Goshawk", "Astur gentilis"},      {"Robin", "Erithacus rubecula"},   {"Peregrine (R)**", ""},
        {"  Red  Kite (r) ", "Milvus milvus"}, {"Wren**", "Troglodytes troglodytes"}, {"GOSHAWK", "astur  GENTILIS"},
        {"Bullfinch\u00A0(R)", ""},          {"Blackcap", "Sylvia atricapilla"}, {"", ""},
        {"Ring Ouzel", "Turdus torquatus"}};
    const QStringList sites = {"Ashwick Wood", "Quarry Face**", "**Garden, Hart", "  Badger's   Holt ",
                               "Caf\u00E9 Pool", "=Site", "", "\"Long\" Meadow", "Ring-o***-Bells (R)"};
    const QStringList grids = {"SK878009", "SK8700", "SK80", "SK80N", "SK87800090", "", "XX1234",
                               "SK 878 009", "sk878009", "TF1234", "SK8", "NN1234567"};
    const QStringList dates = {"14/03/2025", "01/03/2025", "31/02/2025", "1/3/2025", "", "2025-03-05",
                               "March 2025", "29/02/2024"};
    const QStringList counts = {"2", "c.50", "", "0012", "1234567890", "-3", "+5", " 7", "123456789", "1,000"};
    const QStringList comments = {"",
                                  "feeding, with \"others\"",
                                  "=HYPERLINK(\"http://x\")",
                                  "-flew off",
                                  "+44 1234",
                                  "@home",
                                  "caf\u00E9 \u20AC5 \u00BD",
                                  QStringLiteral("ringed by \u0141ukasz"),
                                  "'quoted",
                                  "line\"",
                                  "plain"};
    QList<QStringList> records;
    for (int i = 0; i < 240; ++i) {
        const auto& s = species[i % 10];
        QStringList r = record(QString::fromUtf8(s[0]), QString::fromUtf8(s[1]), sites[i % sites.size()], grids[(i / 2) % grids.size()],
                               dates[i % dates.size()], counts[(i / 3) % counts.size()],
                               comments[i % comments.size()]);
        r[int(RecordField::Recorder)] = i % 7 ? QStringLiteral("Hart MI") : QStringLiteral("=Cmd|' /C calc'!A0");
        r[int(RecordField::Determiner)] = i % 11 ? QStringLiteral("Hart MI") : QStringLiteral("d\u00E9terminer");
        records << r;
        if (i % 37 == 0)
            records << r; // the same record again
    }
    return records;
}

} // namespace

class tst_export : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void formulaText_data();
    void formulaText();
    void spreadsheetFormats_data();
    void spreadsheetFormats();
    void darwinCore();
    void recordIds();
    void recordIdHashes_data();
    void recordIdHashes();
    void birdTrack();
    void sensitiveSpecies_data();
    void sensitiveSpecies();
    void shippedSensitiveList();
    void failedWrites_data();
    void failedWrites();
    void knownFiles_data();
    void knownFiles();
    void csvLineByCells_data();
    void csvLineByCells();
    void dateRange();
    void myRecords();
    void commandLine();
    void commandLineDamagedFile();
    void installedProgramBlursSensitiveSpecies();
    void datasetSettings();
};

void tst_export::initTestCase()
{
    QProcess probe;
    probe.start(python(), {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    QVERIFY2(probe.waitForFinished(30000) && probe.exitCode() == 0, "python3-openpyxl is needed to read workbooks");
}

void tst_export::formulaText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("formula");
    QTest::newRow("equals") << "=1+1" << true;
    QTest::newRow("plus") << "+44 1234 567890" << true;
    QTest::newRow("minus") << "-2+3" << true;
    QTest::newRow("at") << "@SUM(A1:A9)" << true;
    QTest::newRow("hyperlink with comma") << "=HYPERLINK(\"http://x\",\"y\")" << true;
    QTest::newRow("equals inside") << "a=b" << false;
    QTest::newRow("apostrophe already") << "'quoted" << false;
    QTest::newRow("plain") << "flew north" << false;
}

// Every export keeps the text as the user wrote it, and no spreadsheet reads it as a formula.
void tst_export::formulaText()
{
    QFETCH(QString, text);
    QFETCH(bool, formula);
    QCOMPARE(readsAsFormula(QStringView(text)), formula);
    QCOMPARE(inertText(text), formula ? QString("'" + text) : text);
    // Tabs and line breaks never reach a record's field, but the guard knows them.
    QVERIFY(readsAsFormula(QStringView(u"\tx")) && readsAsFormula(QStringView(u"\rx")));

    test::TestEnv env;
    RecordStore store;
    fill(store, {record("Robin", "Erithacus rubecula", text, "SK981283", "01/03/2025", "1", text)});
    for (ExportFormat format :
         {ExportFormat::Csv, ExportFormat::Xlsx, ExportFormat::DarwinCore, ExportFormat::BirdTrack}) {
        const QString path = env.root() + "/out" + exportFormatExtension(format);
        QCOMPARE(exportStore(store, format, path).status, ExportStatus::Written);
        const ReadBack back = readBack(path);
        QCOMPARE(back.values.size(), 2);
        const int comment = format == ExportFormat::DarwinCore  ? column(back, "occurrenceRemarks")
                            : format == ExportFormat::BirdTrack ? column(back, "Observation comment")
                                                                : column(back, "Comments");
        const int site = format == ExportFormat::DarwinCore  ? column(back, "locality")
                         : format == ExportFormat::BirdTrack ? column(back, "Place")
                                                             : column(back, "Site");
        for (int col : {comment, site}) {
            QVERIFY(col >= 0);
            if (exportsWorkbook(format)) {
                // A text cell of a workbook is never a formula: the text stands exactly as written.
                QCOMPARE(back.kinds[1][col], QStringLiteral("s"));
                QCOMPARE(back.values[1][col], text);
            } else {
                QCOMPARE(back.values[1][col], inertText(text));
            }
        }
    }
}

void tst_export::spreadsheetFormats_data()
{
    QTest::addColumn<ExportFormat>("format");
    QTest::newRow("csv") << ExportFormat::Csv;
    QTest::newRow("xlsx") << ExportFormat::Xlsx;
}

// The fourteen fields, field by field; dates ISO in CSV and real dates in the workbook; counts numbers where they are.
void tst_export::spreadsheetFormats()
{
    QFETCH(ExportFormat, format);
    test::TestEnv env;
    RecordStore store;
    fill(store, fixture());
    const QString path = env.root() + "/records" + exportFormatExtension(format);
    const ExportResult result = exportStore(store, format, path);
    QCOMPARE(result.status, ExportStatus::Written);
    QCOMPARE(result.notes.records, 5);
    QCOMPARE(result.notes.withoutPosition, 1);
    QCOMPARE(result.notes.firstWithoutPosition, 4);
    QCOMPARE(result.notes.outsideCp1252, 1);

    const ReadBack back = readBack(path);
    QCOMPARE(back.values.size(), 6);
    QCOMPARE(back.values[0], (QStringList{"Vernacular", "Taxon", "Site", "Gridref", "VC", "Recorder", "Determiner",
                                          "Date", "Quantity", "Method", "Sex", "Stage", "Status", "Comments"}));
    const bool book = format == ExportFormat::Xlsx;
    for (int r = 0; r < store.count(); ++r) {
        const QStringList& got = back.values[r + 1];
        for (int f = 0; f < RecordStore::kFields; ++f) {
            QString want = store.field(r, f);
            if (f == int(RecordField::Date))
                want = QDate::fromString(want, QStringLiteral("dd/MM/yyyy")).toString(Qt::ISODate);
            else if (!book && f == int(RecordField::Comments))
                want = inertText(want);
            QCOMPARE(got.value(f), want);
        }
        if (book) {
            QCOMPARE(back.kinds[r + 1][int(RecordField::Date)], QStringLiteral("d"));
            const bool number = store.field(r, RecordField::Quantity) != "c.50";
            QCOMPARE(back.kinds[r + 1][int(RecordField::Quantity)], number ? QStringLiteral("n") : QStringLiteral("s"));
            QCOMPARE(back.kinds[r + 1][int(RecordField::VC)], QStringLiteral("s"));
        }
    }
    if (book) {
        QCOMPARE(back.all.value("sheet").toString(), QStringLiteral("Records"));
        QCOMPARE(back.all.value("freeze").toString(), QStringLiteral("A2"));
        QVERIFY(back.all.value("headerBold").toBool());
        QCOMPARE(back.all.value("dateFormats").toArray(), QJsonArray{QStringLiteral("dd/mm/yyyy")});
        // Sized to what they hold: the comments wider than the vice-county.
        const QJsonObject widths = back.all.value("widths").toObject();
        QVERIFY(widths.value("N").toDouble() > widths.value("E").toDouble());
        QVERIFY(widths.value("N").toDouble() >= 20);
    }
}

// The atlas's required terms filled on every row, with the types it reads.
void tst_export::darwinCore()
{
    test::TestEnv env;
    RecordStore store;
    fill(store, fixture());
    const QString path = env.root() + "/dwc.csv";
    QCOMPARE(exportStore(store, ExportFormat::DarwinCore, path).status, ExportStatus::Written);
    const ReadBack back = readBack(path);
    QCOMPARE(back.values.size(), 6);
    const QStringList heads = back.values[0];
    for (const char* required : {"occurrenceID", "datasetName", "license", "rightsHolder", "basisOfRecord",
                                 "scientificName", "vernacularName", "eventDate", "recordedBy", "identifiedBy",
                                 "gridReference", "decimalLatitude", "decimalLongitude", "geodeticDatum",
                                 "coordinateUncertaintyInMeters", "locality", "individualCount", "occurrenceStatus",
                                 "occurrenceRemarks"})
        QVERIFY2(heads.contains(QString::fromLatin1(required)), required);
    const auto at = [&](int row, const char* head) { return back.values[row + 1].value(heads.indexOf(head)); };
    const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-5[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    QSet<QString> ids;
    for (int r = 0; r < store.count(); ++r) {
        QVERIFY(uuid.match(at(r, "occurrenceID")).hasMatch());
        ids.insert(at(r, "occurrenceID"));
        QCOMPARE(at(r, "datasetName"), kDataset.datasetName);
        QCOMPARE(at(r, "license"), kDataset.license);
        QCOMPARE(at(r, "rightsHolder"), kDataset.rightsHolder);
        QCOMPARE(at(r, "basisOfRecord"), QStringLiteral("HumanObservation"));
        QCOMPARE(at(r, "occurrenceStatus"), QStringLiteral("present"));
        QCOMPARE(at(r, "scientificName"), store.field(r, RecordField::Taxon));
        QCOMPARE(at(r, "recordedBy"), QStringLiteral("Hart MI"));
        QCOMPARE(at(r, "identifiedBy"), QStringLiteral("Hart MI"));
        QCOMPARE(QDate::fromString(at(r, "eventDate"), Qt::ISODate),
                 QDate::fromString(store.field(r, RecordField::Date), QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(at(r, "occurrenceRemarks"), inertText(store.field(r, RecordField::Comments)));
    }
    QCOMPARE(ids.size(), store.count());
    // The names without the program's markers.
    QCOMPARE(at(3, "vernacularName"), QStringLiteral("Peregrine"));
    QCOMPARE(at(3, "locality"), QStringLiteral("Quarry Face"));
    // A whole-number count is individualCount; any other stays as written in organismQuantity.
    QCOMPARE(at(0, "individualCount"), QStringLiteral("2"));
    QCOMPARE(at(1, "individualCount"), QString());
    QCOMPARE(at(1, "organismQuantity"), QStringLiteral("c.50"));
    QCOMPARE(at(1, "organismQuantityType"), QStringLiteral("individuals"));
    // The grid reference as given, and its uncertainty from the size of its square: the radius through the corners.
    QCOMPARE(at(1, "gridReference"), QStringLiteral("SK981283"));
    QCOMPARE(at(1, "coordinateUncertaintyInMeters").toDouble(), 70.7);
    QCOMPARE(at(2, "gridReference"), QStringLiteral("SK8700"));
    QCOMPARE(at(2, "coordinateUncertaintyInMeters").toDouble(), 707.1);
    // No grid reference: no position, the record kept.
    QCOMPARE(at(3, "gridReference"), QString());
    QCOMPARE(at(3, "coordinateUncertaintyInMeters"), QString());
    QCOMPARE(at(3, "decimalLatitude"), QString());
    for (int r : {0, 1, 2, 4}) {
        const QString lat = at(r, "decimalLatitude");
        if (lat.isEmpty())
            continue; // positions come once the grid-reference engine gives them
        QVERIFY(lat.toDouble() > 49 && lat.toDouble() < 61);
        QCOMPARE(at(r, "geodeticDatum"), QStringLiteral("WGS84"));
    }
}

// The same record gets the same ID in every export; different records, and copies of one, never share one.
void tst_export::recordIds()
{
    test::TestEnv env;
    RecordStore store;
    fill(store, fixture());
    const auto ids = [&](const std::vector<ExportSource>& sources) {
        const QString path = env.root() + "/ids.csv";
        exportRecords(sources, ExportFormat::DarwinCore, kDataset, nullptr, path);
        QStringList list;
        const ReadBack back = readBack(path);
        for (qsizetype r = 1; r < back.values.size(); ++r)
            list << back.values[r].value(0);
        return list;
    };
    const QStringList first = ids({{&store.rows(), {}, true}});
    QCOMPARE(ids({{&store.rows(), {}, true}}), first);
    // Exported alone, or after other records, a record keeps its ID.
    QCOMPARE(ids({{&store.rows(), {3}, false}}), QStringList{first[3]});
    // The same record twice (two observers' files holding one line) gives two IDs, the first as before.
    const QStringList twice = ids({{&store.rows(), {1}, false}, {&store.rows(), {1}, false}});
    QCOMPARE(twice.size(), 2);
    QCOMPARE(twice[0], first[1]);
    QVERIFY(twice[1] != twice[0] && !first.contains(twice[1]));
    // An edited record is another record for the atlas: it gets a new ID; the others keep theirs.
    store.setField(1, int(RecordField::Quantity), QStringLiteral("60"));
    const QStringList edited = ids({{&store.rows(), {}, true}});
    QVERIFY(edited[1] != first[1]);
    QCOMPARE(edited.size(), first.size());
    for (int r : {0, 2, 3, 4})
        QCOMPARE(edited[r], first[r]);
    // Made from the fields alone: a record read back from its month file has the same ID.
    QCOMPARE(recordId(store.line(0).toUtf8()), first[0]);
}

void tst_export::recordIdHashes_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("occurrence");
    // Lengths about the ends of SHA-1's 64-byte blocks (the namespace's sixteen bytes come first).
    for (int size : {0, 1, 39, 40, 47, 48, 103, 104, 111, 112, 500}) {
        QByteArray line(size, 'x');
        for (int i = 0; i < size; ++i)
            line[i] = char(" \tabcXYZ\xC3\xA9" "019"[(i * 7) % 13]);
        QTest::addRow("%d bytes", size) << line << 1;
        QTest::addRow("%d bytes, third copy", size) << line << 3;
    }
}

// libcrypto's SHA-1 and Qt's give the same IDs, whatever the line's length.
void tst_export::recordIdHashes()
{
    QFETCH(QByteArray, line);
    QFETCH(int, occurrence);
    QVERIFY(RecordIdMaker::hasLibCrypto());
    RecordIdMaker quick;
    RecordIdMaker qt(RecordIdMaker::Sha1::Qt);
    QCOMPARE(quick.id(line, occurrence), qt.id(line, occurrence));
    QCOMPARE(quick.id(line, occurrence), qt.id(line, occurrence)); // and again, from the kept state
}

void tst_export::birdTrack()
{
    test::TestEnv env;
    RecordStore store;
    fill(store, fixture());
    const SensitiveSpecies sensitive = sensitiveList();
    const QString path = env.root() + "/birdtrack.xlsx";
    QCOMPARE(exportStore(store, ExportFormat::BirdTrack, path, &sensitive).status, ExportStatus::Written);
    const ReadBack back = readBack(path);
    QCOMPARE(back.values[0], (QStringList{"Species", "Date", "Place", "Grid Reference", "Count", "Observation comment",
                                          "Sensitive", "Observer"}));
    QCOMPARE(back.values[2], (QStringList{"Robin", "2025-03-01", "Barrow Hill Quarry", "SK981283", "c.50",
                                          "feeding, with \"others\"", "", "Hart MI"}));
    QCOMPARE(back.kinds[2][1], QStringLiteral("d"));
    QCOMPARE(back.kinds[5][4], QStringLiteral("n"));
    // A sensitive species: its place withheld, its 10 km square given instead, marked sensitive.
    QCOMPARE(back.values[1], (QStringList{"Goshawk", "2025-03-14", "SK80", "SK80", "2", "pair displaying", "Yes",
                                          "Hart MI"}));
}

void tst_export::sensitiveSpecies_data()
{
    QTest::addColumn<QString>("species");
    QTest::addColumn<QString>("taxon");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("exported");
    QTest::addColumn<bool>("listed");
    QTest::newRow("listed, scientific name") << "Goshawk" << "Astur gentilis" << "SK878009" << "SK80" << true;
    QTest::newRow("listed, other case") << "GOSHAWK**" << "astur GENTILIS" << "SK8709" << "SK80" << true;
    QTest::newRow("listed, by its name alone") << "Peregrine (R)**" << "" << "TF1234" << "TF13" << true;
    QTest::newRow("listed, a tetrad") << "Goshawk" << "Astur gentilis" << "SK80N" << "SK80" << true;
    QTest::newRow("listed, already 10 km") << "Goshawk" << "Astur gentilis" << "SK80" << "SK80" << true;
    QTest::newRow("not listed") << "Robin" << "Erithacus rubecula" << "SK878009" << "SK878009" << false;
    QTest::newRow("name like a listed one") << "Goshawk Moth" << "Arctia goshawk" << "SK878009" << "SK878009" << false;
    QTest::newRow("listed vernacular, other taxon") << "Peregrine" << "Falco peregrinoides" << "SK8709" << "SK8709"
                                                    << false;
}

// Exactly the listed species are blurred, in every export; the site goes only from the national schemes' files.
void tst_export::sensitiveSpecies()
{
    QFETCH(QString, species);
    QFETCH(QString, taxon);
    QFETCH(QString, grid);
    QFETCH(QString, exported);
    QFETCH(bool, listed);
    test::TestEnv env;
    RecordStore store;
    fill(store, {record(species, taxon, "Ashwick Wood", grid, "14/03/2025", "1", "")});
    const QByteArray monthFile = gridFileBytes(store, 0, u'\t');
    const SensitiveSpecies sensitive = sensitiveList();
    const bool blurred = listed;
    for (ExportFormat format :
         {ExportFormat::Csv, ExportFormat::Xlsx, ExportFormat::DarwinCore, ExportFormat::BirdTrack}) {
        const QString path = env.root() + "/s" + exportFormatExtension(format);
        const ExportResult result = exportStore(store, format, path, &sensitive);
        QCOMPARE(result.notes.blurred, blurred ? 1 : 0);
        const ReadBack back = readBack(path);
        const QString gridHead = format == ExportFormat::DarwinCore ? "gridReference"
                                 : format == ExportFormat::BirdTrack ? "Grid Reference"
                                                                     : "Gridref";
        QCOMPARE(back.values[1].value(column(back, gridHead)), exported);
        if (format == ExportFormat::DarwinCore) {
            QCOMPARE(back.values[1].value(column(back, "locality")), blurred ? QString() : QStringLiteral("Ashwick Wood"));
            QCOMPARE(back.values[1].value(column(back, "informationWithheld")).isEmpty(), !blurred);
            if (blurred)
                QCOMPARE(back.values[1].value(column(back, "coordinateUncertaintyInMeters")).toDouble(), 7071.1);
        } else if (format != ExportFormat::BirdTrack) {
            QCOMPARE(back.values[1].value(column(back, "Site")), QStringLiteral("Ashwick Wood"));
        }
    }
    // The society's own file is never touched by the list.
    QCOMPARE(gridFileBytes(store, 0, u'\t'), monthFile);
}

// The shipped list names species of the British List, by the names it uses.
void tst_export::shippedSensitiveList()
{
    QFile british(QStringLiteral(MERA_TEST_DATA_DIR "/../../data/british-list.tsv"));
    QVERIFY(british.open(QIODevice::ReadOnly));
    QSet<QString> names;
    for (const QByteArray& line : british.readAll().split('\n')) {
        const QList<QByteArray> cells = line.split('\t');
        if (cells.size() > 3)
            names.insert(QString::fromUtf8(cells[1]) + u'\t' + QString::fromUtf8(cells[3]));
    }
    QFile list(QStringLiteral(MERA_TEST_DATA_DIR "/../../data/sensitive-species.tsv"));
    QVERIFY(list.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = list.readAll().trimmed().split('\n');
    QCOMPARE(lines.value(0), QByteArray("vernacular\tscientific"));
    QVERIFY(lines.size() > 10);
    for (qsizetype i = 1; i < lines.size(); ++i)
        QVERIFY2(names.contains(QString::fromUtf8(lines[i])), lines[i].constData());

    SensitiveSpecies shipped;
    QVERIFY(shipped.load(QStringLiteral(MERA_TEST_DATA_DIR "/../../data/sensitive-species.tsv")));
    QVERIFY(shipped.contains(QStringLiteral("Goshawk"), QStringLiteral("Astur gentilis")));
    QVERIFY(!shipped.contains(QStringLiteral("Robin"), QStringLiteral("Erithacus rubecula")));
}

void tst_export::failedWrites_data()
{
    QTest::addColumn<ExportFormat>("format");
    QTest::newRow("csv") << ExportFormat::Csv;
    QTest::newRow("dwc") << ExportFormat::DarwinCore;
    QTest::newRow("xlsx") << ExportFormat::Xlsx;
}

// A failed export leaves the target as it was and nothing beside it.
void tst_export::failedWrites()
{
    QFETCH(ExportFormat, format);
    test::TestEnv env;
    RecordStore store;
    for (int i = 0; i < 3000; ++i)
        store.append(record("Robin", "Erithacus rubecula", "Site " + QString::number(i), "SK981283", "01/03/2025",
                            QString::number(i), "comment " + QString::number(i)),
                     false);
    const QString target = env.root() + "/out" + exportFormatExtension(format);
    const QByteArray before("an earlier export");
    test::TestEnv::writeFile(target, before);

    // A disk that fills part way.
    qint64 written = 0;
    const FileWriter previous = setFileWriter([&](QIODevice& device, const char* data, qint64 size) -> qint64 {
        const qint64 now = std::min<qint64>(size, 20000 - written);
        if (now > 0 && device.write(data, now) != now)
            return -1;
        written += std::max<qint64>(now, 0);
        return now < size ? -1 : size;
    });
    const ExportResult full = exportStore(store, format, target);
    setFileWriter(previous);
    QCOMPARE(full.status, ExportStatus::WriteFailed);
    QCOMPARE(test::TestEnv::readFile(target), before);
    QCOMPARE(filesIn(env.root()), QStringList{QFileInfo(target).fileName()});
    QVERIFY(exportFailureText(full.status, target).contains("Could Not be Written in Full"));

    // A read-only target, and a folder that is not there.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    QCOMPARE(exportStore(store, format, target).status, ExportStatus::CannotCreate);
    QCOMPARE(test::TestEnv::readFile(target), before);
    QCOMPARE(exportStore(store, format, env.root() + "/missing/out.csv").status, ExportStatus::CannotCreate);
    QCOMPARE(filesIn(env.root()), QStringList{QFileInfo(target).fileName()});

    // Nothing to export writes nothing.
    RecordStore empty;
    const QString none = env.root() + "/none" + exportFormatExtension(format);
    QCOMPARE(exportStore(empty, format, none).status, ExportStatus::NoRecords);
    QVERIFY(!QFile::exists(none));
}

void tst_export::knownFiles_data()
{
    QTest::addColumn<ExportFormat>("format");
    QTest::addColumn<QString>("known");
    // The records read from their month file, which they then refer to: the same bytes as for the same lines
    // added one by one (the month file cannot hold every letter of the known file's records).
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<int>("chunkRows"); // CSV built in chunks of so many records (0: as the program does)
    QTest::newRow("csv") << ExportFormat::Csv << "varied.csv" << false << 0;
    QTest::newRow("darwin core") << ExportFormat::DarwinCore << "varied-dwc.csv" << false << 0;
    QTest::newRow("xlsx") << ExportFormat::Xlsx << "varied-sheet.xml" << false << 0;
    QTest::newRow("birdtrack") << ExportFormat::BirdTrack << "varied-birdtrack-sheet.xml" << false << 0;
    QTest::newRow("csv from file") << ExportFormat::Csv << "varied.csv" << true << 0;
    QTest::newRow("darwin core from file") << ExportFormat::DarwinCore << "varied-dwc.csv" << true << 0;
    // Small chunks: both threads build, copies of one record fall in different chunks.
    QTest::newRow("csv in chunks") << ExportFormat::Csv << "varied.csv" << true << 7;
    QTest::newRow("darwin core in chunks") << ExportFormat::DarwinCore << "varied-dwc.csv" << false << 7;
    QTest::newRow("darwin core a record a chunk") << ExportFormat::DarwinCore << "varied-dwc.csv" << true << 1;
}

// Exports of many varied records are the very bytes they have always been: a faster way of writing them must not
// change what is written (the workbook's sheet, as the zip holds it; the rest carries the time of writing).
void tst_export::knownFiles()
{
    QFETCH(ExportFormat, format);
    QFETCH(QString, known);
    QFETCH(bool, fromFile);
    QFETCH(int, chunkRows);
    test::TestEnv env;
    const SensitiveSpecies sensitive = sensitiveList();
    RecordStore store;
    QByteArray expected = test::TestEnv::readFile(QStringLiteral(MERA_TEST_DATA_DIR "/export/") + known);
    if (fromFile) {
        const QString month = env.root() + "/Hart MI_March_2025.tsv";
        test::TestEnv::writeFile(month, monthFileBytes(variedRecords()));
        QVERIFY(readRecordFile(store, month));
        RecordStore added;
        for (int r = 0; r < store.count(); ++r)
            added.append(store.line(r).split(u'\t'), store.isRare(r));
        const QString addedPath = env.root() + "/added" + exportFormatExtension(format);
        QCOMPARE(exportStore(added, format, addedPath, &sensitive).status, ExportStatus::Written);
        expected = test::TestEnv::readFile(addedPath);
    } else {
        fill(store, variedRecords());
    }
    const QString path = env.root() + "/varied" + exportFormatExtension(format);
    const ExportResult result = exportStore(store, format, path, &sensitive);
    QCOMPARE(result.status, ExportStatus::Written);
    if (chunkRows > 0) {
        const ExportResult chunked =
            exportRecords({{&store.rows(), {}, true}}, format, kDataset, &sensitive, path, chunkRows);
        QCOMPARE(chunked.status, ExportStatus::Written);
        QCOMPARE(chunked.notes.records, result.notes.records);
        QCOMPARE(chunked.notes.withoutPosition, result.notes.withoutPosition);
        QCOMPARE(chunked.notes.firstWithoutPosition, result.notes.firstWithoutPosition);
        QCOMPARE(chunked.notes.outsideCp1252, result.notes.outsideCp1252);
        QCOMPARE(chunked.notes.blurred, result.notes.blurred);
    }
    QByteArray written = test::TestEnv::readFile(path);
    if (exportsWorkbook(format)) {
        QProcess reader;
        reader.start(python(), {kReader, QStringLiteral("--part"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
        QVERIFY(reader.waitForFinished(60000) && reader.exitCode() == 0);
        written = reader.readAllStandardOutput();
    }
    QVERIFY(!expected.isEmpty());
    if (written != expected) {
        const QList<QByteArray> got = written.split('\n');
        const QList<QByteArray> want = expected.split('\n');
        for (qsizetype i = 0; i < std::max(got.size(), want.size()); ++i)
            QCOMPARE(got.value(i), want.value(i));
    }
    QCOMPARE(written, expected);
}

void tst_export::csvLineByCells_data()
{
    QTest::addColumn<QString>("line"); // a month file's line, fields joined by tabs
    const QString plain = "Robin\tErithacus rubecula\tAshwick Wood\tSK878009\t55\tHart MI\tHart MI\t14/03/2025\t2\t"
                          "Field record / observation\t0\tNot Recorded\tNot Recorded\tfeeding, with others";
    const auto with = [&](RecordField f, const QString& text) {
        QStringList fields = plain.split(u'\t');
        fields[int(f)] = text;
        return fields.join(u'\t');
    };
    QTest::newRow("plain") << plain;
    QTest::newRow("no comment") << with(RecordField::Comments, "");
    QTest::newRow("date of ten letters, other slashes") << with(RecordField::Date, "001/3/2025");
    QTest::newRow("date with letters between slashes") << with(RecordField::Date, "1a/03/2025");
    QTest::newRow("date of no day") << with(RecordField::Date, "31/02/2025");
    QTest::newRow("date in words") << with(RecordField::Date, "March 2025");
    QTest::newRow("site with a comma") << with(RecordField::Site, "Garden, Hart");
    QTest::newRow("site as a formula") << with(RecordField::Site, "=Site");
    QTest::newRow("recorder as a formula") << with(RecordField::Recorder, "-Hart MI");
    QTest::newRow("comment with quotes") << with(RecordField::Comments, "said \"hi\", left");
    QTest::newRow("comment as a formula, with a comma") << with(RecordField::Comments, "-flew, off");
    QTest::newRow("comment beyond ASCII") << with(RecordField::Comments, "caf\u00E9 \u20AC5");
    QTest::newRow("count in words") << with(RecordField::Quantity, "c.50");
    QTest::newRow("count as a formula") << with(RecordField::Quantity, "+5");
    QTest::newRow("bad grid reference") << with(RecordField::Gridref, "XX1234");
    QTest::newRow("no grid reference") << with(RecordField::Gridref, "");
    QTest::newRow("sensitive species") << with(RecordField::Vernacular, "Red Kite (R)").replace("Erithacus rubecula",
                                                                                           "Milvus milvus");
    QTest::newRow("short line") << plain.section(u'\t', 0, 9);
    QTest::newRow("fields past the fourteenth") << plain + "\textra\tmore";
}

// A CSV export writes each record as its cells would be written one by one, however it gets there.
void tst_export::csvLineByCells()
{
    QFETCH(QString, line);
    test::TestEnv env;
    const SensitiveSpecies sensitive = sensitiveList();
    RecordRows rows;
    rows.appendFileLine(toCp1252(line));
    const QString path = env.root() + "/one.csv";
    QCOMPARE(exportRecords({{&rows, {}, true}}, ExportFormat::Csv, kDataset, &sensitive, path).status,
             ExportStatus::Written);
    ExportLayout layout(ExportFormat::Csv, kDataset, &sensitive);
    ExportRow cells;
    layout.buildRow(rows, 0, cells);
    std::string want;
    appendCsvHeader(layout.headings(), want);
    appendCsvRow(cells, want);
    QCOMPARE(test::TestEnv::readFile(path), QByteArray::fromStdString(want));
}

void tst_export::dateRange()
{
    RecordStore store;
    fill(store, fixture());
    store.append(record("Robin", "Erithacus rubecula", "Ashwick Wood", "SK878009", "not a date", "1", ""), false);
    const auto rows = [&](QDate from, QDate to) { return recordsInRange(store.rows(), from, to).rows; };
    QCOMPARE(rows(QDate(2025, 3, 2), QDate(2025, 3, 14)), (std::vector<int>{0, 2, 3}));
    QCOMPARE(rows(QDate(), QDate(2025, 3, 1)), (std::vector<int>{1}));
    QCOMPARE(rows(QDate(2025, 3, 31), QDate()), (std::vector<int>{4}));
    QCOMPARE(rows(QDate(2025, 4, 1), QDate()), std::vector<int>{});
}

// The command line reads month files as the program does and writes the same bytes as an export of the records
// the program would hold.
// Records of My Records export in the order shown, from every file; a list exports the records it is made from.
void tst_export::myRecords()
{
    test::TestEnv env;
    const QString folder = env.root() + "/data";
    test::LibraryFixture::writeAll(folder);
    RecordLibrary library;
    library.load(folder);
    const auto sites = [&](const std::vector<RecordRef>& refs) {
        QStringList names;
        for (const RecordRef& ref : refs)
            names << library.field(ref, RecordField::Site) + " " + library.field(ref, RecordField::Date);
        return names;
    };
    QCOMPARE(listRecords(library, ListKind::Life).size(), size_t(library.recordCount()));
    QCOMPARE(listRecords(library, ListKind::Year, 2012).size(), size_t(4));
    QCOMPARE(listRecords(library, ListKind::Year, 2013).size(), size_t(6));
    QVERIFY(listRecords(library, ListKind::Year, 2011).empty());
    const QStringList atSwithland = sites(listRecords(library, ListKind::Site, 0, library.findSite("Swithland Wood")));
    QCOMPARE(atSwithland.size(), 3); // with and without its mark, in every file
    for (const QString& name : atSwithland)
        QVERIFY2(name.startsWith("Swithland Wood"), qPrintable(name));

    SearchQuery query;
    query.species = QStringLiteral("Nuthatch");
    std::vector<RecordRef> found = searchRecords(library, query);
    QCOMPARE(found.size(), size_t(2));
    std::reverse(found.begin(), found.end()); // as a sorted grid may show them
    const QString path = env.root() + "/search.csv";
    const ExportResult result = exportRecords(librarySources(library, found), ExportFormat::Csv, kDataset, nullptr, path);
    QCOMPARE(result.status, ExportStatus::Written);
    QCOMPARE(result.notes.records, 2);
    const ReadBack back = readBack(path);
    QCOMPARE(back.values.size(), 3);
    for (int r = 0; r < 2; ++r) {
        for (int f = 0; f < RecordStore::kFields; ++f) {
            const QString want = library.field(found[size_t(r)], RecordField(f));
            if (f == int(RecordField::Date))
                QCOMPARE(back.values[r + 1][f], QDate::fromString(want, "dd/MM/yyyy").toString(Qt::ISODate));
            else
                QCOMPARE(back.values[r + 1][f], want);
        }
    }
}

void tst_export::commandLine()
{
    test::TestEnv env;
    env.makeDataPath();
    QList<QStringList> records = fixture();
    records[2][13] = "ringed"; // a month file holds Windows-1252 only
    const QString march = env.root() + "/Hart MI_March_2025.tsv";
    const QString april = env.root() + "/Dunn AB_April_2025.tsv";
    test::TestEnv::writeFile(march, monthFileBytes(records.mid(0, 3)));
    // The second file ends part way through its last line: told, and the record kept.
    QByteArray aprilBytes = monthFileBytes(records.mid(3));
    aprilBytes.chop(2);
    test::TestEnv::writeFile(april, aprilBytes);

    for (ExportFormat format : {ExportFormat::Csv, ExportFormat::DarwinCore, ExportFormat::Xlsx}) {
        const QString out = env.root() + "/cli" + exportFormatExtension(format);
        const CommandLineOutcome outcome = parseCommandLine(
            {"mera-recorder", "export", "--format", exportFormatName(format), "--dataset-name", kDataset.datasetName,
             "--licence", kDataset.license, "--rights-holder", kDataset.rightsHolder, "-o", out, march, april});
        QVERIFY(!outcome.startProgram);
        QCOMPARE(outcome.exitCode, 0);
        QCOMPARE(outcome.output, QString("5 records written to " + out + "\n"));
        QVERIFY(outcome.error.contains(partialLineText(april, 3).replace("\r\n", "\n")));
        QVERIFY(outcome.error.contains("1 Record(s) Have No Usable Grid Reference (the First is Record 4)"));

        RecordStore first;
        RecordStore second;
        QVERIFY(readRecordFile(first, march) && readRecordFile(second, april));
        SensitiveSpecies shipped;
        shipped.load(SensitiveSpecies::defaultFile());
        const QString direct = env.root() + "/direct" + exportFormatExtension(format);
        QCOMPARE(exportRecords({{&first.rows(), {}, true}, {&second.rows(), {}, true}}, format, kDataset, &shipped,
                               direct)
                     .status,
                 ExportStatus::Written);
        if (format == ExportFormat::Xlsx)
            QCOMPARE(readBack(out).values, readBack(direct).values);
        else
            QCOMPARE(test::TestEnv::readFile(out), test::TestEnv::readFile(direct));
    }

    // Bare names are files of the current folder.
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(env.root());
    const CommandLineOutcome bare =
        parseCommandLine({"mera-recorder", "export", "--format", "csv", "-o", "bare.csv", "Hart MI_March_2025.tsv"});
    QDir::setCurrent(previousFolder);
    QCOMPARE(bare.exitCode, 0);
    QCOMPARE(readBack(env.root() + "/bare.csv").values.size(), 4);

    // A date range over both files.
    const QString ranged = env.root() + "/ranged.csv";
    const CommandLineOutcome outcome = parseCommandLine(
        {"mera-recorder", "export", "--format", "csv", "--from", "2025-03-02", "--to", "03/03/2025", "-o", ranged, march,
         april});
    QCOMPARE(outcome.exitCode, 0);
    const ReadBack back = readBack(ranged);
    QCOMPARE(back.values.size(), 3);
    QCOMPARE(back.values[1].value(0), QStringLiteral("Wren"));
    QCOMPARE(back.values[2].value(0), QStringLiteral("Peregrine (R)**"));
}

void tst_export::commandLineDamagedFile()
{
    test::TestEnv env;
    const QString good = env.root() + "/Hart MI_March_2025.tsv";
    test::TestEnv::writeFile(good, monthFileBytes(fixture().mid(0, 2)));
    const QString damaged = env.root() + "/Hart MI_April_2025.tsv";
    test::TestEnv::writeFile(damaged, QByteArray("Vernacular\tTaxon\r\n\0\0\0 binary", 24));
    const QString out = env.root() + "/out.csv";

    CommandLineOutcome outcome = parseCommandLine({"mera-recorder", "export", "--format", "csv", "-o", out, good, damaged});
    QCOMPARE(outcome.exitCode, 1);
    QCOMPARE(outcome.error, QString("mera-recorder: " + noRecordsText(damaged).replace("\r\n", "\n") + "\n"));
    QVERIFY(!QFile::exists(out));

    outcome = parseCommandLine({"mera-recorder", "export", "--format", "ods", "-o", out, good});
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY(outcome.error.contains("--format must be xlsx, csv, dwc or birdtrack"));
    outcome = parseCommandLine({"mera-recorder", "export", "--format", "csv", good});
    QCOMPARE(outcome.exitCode, 2);
    outcome = parseCommandLine({"mera-recorder", "export", "--format", "csv", "--from", "31/02/2025", "-o", out, good});
    QCOMPARE(outcome.exitCode, 2);
    outcome = parseCommandLine({"mera-recorder", "export", "--help"});
    QCOMPARE(outcome.exitCode, 0);
    QVERIFY(outcome.output.startsWith("Usage: mera-recorder export --format FORMAT"));
    QVERIFY(!QFile::exists(out));
}

// The program itself, as a county recorder runs it: no window, the sensitive list found beside it.
void tst_export::installedProgramBlursSensitiveSpecies()
{
    test::TestEnv env;
    const QString month = env.root() + "/Hart MI_March_2025.tsv";
    test::TestEnv::writeFile(month, monthFileBytes(fixture().mid(0, 2)));
    QProcess program;
    program.setWorkingDirectory(env.root());
    program.start(QStringLiteral(MERA_RUNTIME_DIR "/mera-recorder"),
                  {"export", "--format", "dwc", "--dataset-name", "D", "--licence", "CC0", "--rights-holder", "R", "-o",
                   "atlas.csv", "Hart MI_March_2025.tsv"});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(program.readAllStandardOutput(), QByteArray("2 records written to atlas.csv\n"));
    QCOMPARE(program.readAllStandardError(),
             QByteArray("mera-recorder: 1 Record(s) of Sensitive Species Give Their Position Only to the 10 km Square\n"));
    const ReadBack back = readBack(env.root() + "/atlas.csv");
    QCOMPARE(back.values.value(1).value(column(back, "gridReference")), QStringLiteral("SK80"));
    QCOMPARE(back.values.value(1).value(column(back, "locality")), QString());
    QCOMPARE(back.values.value(2).value(column(back, "gridReference")), QStringLiteral("SK981283"));
}

void tst_export::datasetSettings()
{
    test::TestEnv env;
    const QString folder = env.makeDataPath();
    QCOMPARE(readDatasetInfo(folder), DatasetInfo{});
    QVERIFY(writeDatasetInfo(folder, kDataset));
    QCOMPARE(readDatasetInfo(folder), kDataset);
    QCOMPARE(test::TestEnv::readFile(datasetSettingsFile(folder)),
             QByteArray("Wexmoor Bird Records\r\nCC-BY\r\nWexmoor Natural History Society\r\n"));
}

QTEST_GUILESS_MAIN(tst_export)
#include "tst_export.moc"
