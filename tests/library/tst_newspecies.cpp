#include "library/LibraryFixture.h"
#include "library/NewSpeciesIndex.h"
#include "library/RecordLibrary.h"
#include "library/SpeciesLists.h"
#include "records/MonthFile.h"
#include "records/RecordStore.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace mera;
using test::LibraryFixture;
using News = NewSpeciesIndex::News;

namespace {

const QString kMarch = QStringLiteral("Hart MI_March_2012.tsv");

QStringList record(const QString& species, const QString& date, int n)
{
    return {species,
            "Latin",
            "Bradgate Park",
            "SK5210",
            "55",
            "Hart MI",
            "Hart MI",
            date,
            QString::number(n),
            "Field record / observation",
            "0",
            "Not Recorded",
            "Not Recorded",
            QString()};
}

const char* name(News news)
{
    switch (news) {
    case News::Nothing:
        return "nothing";
    case News::NewForYear:
        return "new for the year";
    case News::NewForLife:
        return "new for life";
    case News::NotCountable:
        return "not countable";
    }
    return "?";
}

// What My Records would say once everything is saved: the folder's month files, the grid's own file replaced
// by the grid's records, read into a library of their own; the species' life and year lists asked whether the
// record just added is the only one of its species.
News fromLists(const QString& folder, const QString& gridFile, const RecordStore& grid, const QString& species,
               int year)
{
    QTemporaryDir copy;
    for (const QFileInfo& f : QDir(folder).entryInfoList({"*.tsv"}, QDir::Files))
        if (f.fileName().compare(QFileInfo(gridFile).fileName(), Qt::CaseInsensitive) != 0 || gridFile.isEmpty())
            QFile::copy(f.filePath(), copy.filePath(f.fileName()));
    if (grid.count() > 0 && SaveRecords(grid, copy.filePath("Grid X_March_2012.tsv")) != SaveResult::Saved)
        qFatal("cannot save the grid");
    RecordLibrary library;
    library.setSpeciesOrder(LibraryFixture::referenceList());
    library.load(copy.path());
    const int s = library.findSpecies(species);
    if (s < 0 || !library.species()[size_t(s)].countable())
        return News::NotCountable;
    const auto onlyOne = [s](const SpeciesList& list) {
        for (const ListRow& row : list.rows)
            if (row.species == s)
                return row.records == 1;
        return false;
    };
    if (onlyOne(lifeList(library, ListOrder::Alphabetical)))
        return News::NewForLife;
    return onlyOne(yearList(library, year, ListOrder::Alphabetical)) ? News::NewForYear : News::Nothing;
}

} // namespace

class tst_newspecies : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void agreesWithTheLists();
    void followsTheGridFileAndTheList();
};

// Random Adds, deletions, edits of species and date, loads and saves over the fixture's folder: after each
// Add the index says what the life and year lists, built again from scratch, say.
void tst_newspecies::agreesWithTheLists()
{
    QTemporaryDir dir;
    LibraryFixture::writeAll(dir.path());
    RecordStore grid;
    QString gridFile;
    NewSpeciesIndex index(grid);
    index.setSpeciesOrder(LibraryFixture::referenceList());
    index.setFolder(dir.path());
    index.setGridFile([&] { return gridFile; });

    const QStringList species = {"Wren",        "Robin",      "Blue Tit", "Nuthatch",  "Red Kite (R)",
                                 "Snowy Thing", "Blue Tit**", "WREN ",    "Goldcrest", "Red Kite"};
    const QStringList dates = {"05/03/2012", "17/03/2012", "01/05/2013", "09/08/2014", "02/01/2011"};
    QRandomGenerator random(26);
    int checked = 0;
    for (int step = 0; step < 120; ++step) {
        const int action = random.bounded(10);
        if (action == 0 && grid.count() > 0) {
            grid.removeAt(random.bounded(grid.count()));
        } else if (action == 1 && grid.count() > 0) {
            const int row = random.bounded(grid.count());
            if (random.bounded(2))
                grid.setField(row, int(RecordField::Vernacular), species[random.bounded(species.size())]);
            else
                grid.setField(row, int(RecordField::Date), dates[random.bounded(dates.size())]);
        } else if (action == 2) {
            // The March file opened into the grid, or the grid saved over it and emptied.
            if (gridFile.isEmpty()) {
                gridFile = dir.filePath(kMarch);
                QVERIFY(readRecordFile(grid, gridFile));
            } else {
                QCOMPARE(SaveRecords(grid, gridFile), SaveResult::Saved);
                gridFile.clear();
                grid.clear();
            }
        } else {
            const QString s = species[random.bounded(species.size())];
            const QString date = dates[random.bounded(dates.size())];
            grid.append(record(s, date, step), false);
            const News news = index.newsOfAdded(s, date);
            const News expected = fromLists(dir.path(), gridFile, grid, s, date.right(4).toInt());
            QVERIFY2(news == expected, qPrintable(QString("step %1, %2 on %3: %4, the lists say %5")
                                                      .arg(step)
                                                      .arg(s, date, name(news), name(expected))));
            ++checked;
        }
    }
    QVERIFY(checked > 50);
}

void tst_newspecies::followsTheGridFileAndTheList()
{
    QTemporaryDir dir;
    LibraryFixture::writeAll(dir.path());
    RecordStore grid;
    QString gridFile;
    NewSpeciesIndex index(grid);
    index.setFolder(dir.path());
    index.setGridFile([&] { return gridFile; });
    // With no list, every verified name counts: the fixture's unknown name too.
    grid.append(record("Snowy Thing", "05/03/2012", 1), false);
    QCOMPARE(index.newsOfAdded("Snowy Thing", "05/03/2012"), News::NewForYear);
    index.setSpeciesOrder(LibraryFixture::referenceList());
    QCOMPARE(index.newsOfAdded("Snowy Thing", "05/03/2012"), News::NotCountable);
    // The Wren of the March file counts until the grid stands for that file; then the grid's own records do.
    grid.append(record("Wren", "06/03/2012", 1), false);
    QCOMPARE(index.newsOfAdded("Wren", "06/03/2012"), News::Nothing);
    gridFile = dir.filePath(kMarch);
    grid.clear();
    grid.append(record("Wren", "06/03/2012", 1), false);
    QCOMPARE(index.newsOfAdded("Wren", "06/03/2012"), News::NewForYear); // Smith J's Wren of May 2013 counts
    // A file that appears is counted once the grid is next reset (a save, a load, a clear).
    LibraryFixture::write(dir.filePath("Hart MI_January_2012.tsv"),
                          LibraryFixture::header() +
                              LibraryFixture::line("Wren", "T", "S", "SK5210", "Hart MI", "02/01/2012", "1", ""));
    grid.clear();
    grid.append(record("Wren", "06/03/2012", 1), false);
    QCOMPARE(index.newsOfAdded("Wren", "06/03/2012"), News::Nothing);
    // Taken out of the grid and added again, with the January file gone.
    QVERIFY(QFile::remove(dir.filePath("Hart MI_January_2012.tsv")));
    grid.replaceRecords(RecordRows());
    grid.append(record("Wren", "06/03/2012", 1), false);
    QCOMPARE(index.newsOfAdded("Wren", "06/03/2012"), News::NewForYear);
    // My Records shows the same library and reads a file saved elsewhere as soon as it appears: it counts
    // at once, with no reset of the grid.
    const std::shared_ptr<RecordLibrary> shared = index.library();
    QVERIFY(shared && shared->folder() == dir.path());
    LibraryFixture::write(dir.filePath("Hart MI_February_2012.tsv"),
                          LibraryFixture::header() +
                              LibraryFixture::line("Wren", "T", "S", "SK5210", "Hart MI", "02/02/2012", "1", ""));
    QVERIFY(shared->refresh());
    QCOMPARE(index.newsOfAdded("Wren", "06/03/2012"), News::Nothing);
}

QTEST_GUILESS_MAIN(tst_newspecies)
#include "tst_newspecies.moc"
