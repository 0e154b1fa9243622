#include "records/RecordStore.h"
#include "records/ui/RecordTableModel.h"
#include "support/ui/FGAutosize.h"
#include "support/ui/UniformRowHeader.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace mera;

namespace {
QStringList record(const QString& species, const QString& comment = QString(), const QString& count = "1")
{
    return {species,    "Taxon",        "Site",         "SK1234", "55",
            "Recorder", "Determiner",   "05/03/2012",   count,    "Field record / observation",
            "0",        "Not Recorded", "Not Recorded", comment};
}

// What a column must measure: its widest text in the given fonts, plus the margin.
int expectedWidth(const QTableView& view, int col, int margin = 8)
{
    const QAbstractItemModel* model = view.model();
    int widest = QFontMetrics(view.horizontalHeader()->font())
                     .horizontalAdvance(model->headerData(col, Qt::Horizontal).toString());
    for (int row = 0; row < model->rowCount(); ++row)
        widest =
            std::max(widest, QFontMetrics(view.font()).horizontalAdvance(model->index(row, col).data().toString()));
    return widest + margin;
}

struct Grid {
    RecordStore store;
    RecordTableModel model{&store};
    QTableView view;
    Grid() { view.setModel(&model); }
    QList<int> widths() const
    {
        QList<int> out;
        for (int col = 0; col < model.columnCount(); ++col)
            out << view.columnWidth(col);
        return out;
    }
    QList<int> expected() const
    {
        QList<int> out;
        for (int col = 0; col < model.columnCount(); ++col)
            out << expectedWidth(view, col);
        return out;
    }
};
} // namespace

class tst_recordgrid : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modelShowsEightFields();
    void modelFollowsStore();
    void highlightedRow();
    void autoSizeFollowsChanges();
    void autoSizeArguments();
    void setGridHeadings();
    void scrollToEnd_data();
    void scrollToEnd();
    void uniformRowHeader_data();
    void uniformRowHeader();
};

void tst_recordgrid::modelShowsEightFields()
{
    RecordStore store;
    RecordTableModel model(&store);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList fields;
    for (int i = 1; i <= RecordStore::kFields; ++i)
        fields << QStringLiteral("f%1").arg(i);
    store.append(fields, true);
    store.append(record("Robin"), false);

    QCOMPARE(model.columnCount(), 8);
    QStringList shown, headings;
    for (int col = 0; col < 8; ++col) {
        shown << model.index(0, col).data().toString();
        headings << model.headerData(col, Qt::Horizontal).toString();
    }
    QCOMPARE(shown, QStringList({"f1", "f2", "f3", "f4", "f7", "f8", "f9", "f14"}));
    QCOMPARE(headings, QStringList({"Species", "Taxon", "Site", "Grid Ref", "Observer", "Date", "Number", "Comments"}));
    // Only the species cell of a rare record is red.
    QCOMPARE(model.index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    QVERIFY(!model.index(0, 1).data(Qt::ForegroundRole).isValid());
    QVERIFY(!model.index(1, 0).data(Qt::ForegroundRole).isValid());
}

void tst_recordgrid::modelFollowsStore()
{
    RecordStore store;
    RecordTableModel model(&store);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    store.append(record("Robin"), false);
    store.append(record("Wren"), false);
    store.append(record("Kite (R)"), true);
    QCOMPARE(inserted.size(), 3);
    QCOMPARE(inserted.last().at(1).toInt(), 2);

    store.setField(1, 8, "7"); // Quantity: the Number column
    store.setField(1, 9, "x"); // Method: not shown
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex(), model.index(1, RecordTableModel::Number));
    QCOMPARE(model.index(1, RecordTableModel::Number).data().toString(), QStringLiteral("7"));

    store.removeAt(0);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Wren"));
    QVERIFY(model.index(1, 0).data(Qt::ForegroundRole).isValid());

    store.clear();
    QCOMPARE(reset.size(), 1);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(store.header().first(), QStringLiteral("Vernacular"));
}

void tst_recordgrid::highlightedRow()
{
    RecordStore store;
    RecordTableModel model(&store);
    for (const char* name : {"A", "B", "C"})
        store.append(record(name), false);
    const auto ground = [&](int row) { return model.index(row, 3).data(Qt::BackgroundRole).value<QBrush>().color(); };
    QVERIFY(!model.index(0, 0).data(Qt::BackgroundRole).isValid());
    model.setHighlightedRow(1);
    QCOMPARE(ground(1), QColor(128, 128, 255));
    QCOMPARE(ground(0), QColor(Qt::white));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setHighlightedRow(2);
    QCOMPARE(changed.size(), 2); // the old row and the new
    QCOMPARE(ground(1), QColor(Qt::white));
    QCOMPARE(ground(2), QColor(128, 128, 255));
    store.removeAt(0); // the highlight stays on its record
    QCOMPARE(model.highlightedRow(), 1);
}

void tst_recordgrid::autoSizeFollowsChanges()
{
    QWidget window;
    const QFont windowFont = window.font();
    Grid grid;
    grid.view.setParent(&window);
    QFont gridFont = grid.view.font();
    gridFont.setPointSize(gridFont.pointSize() + 3);
    grid.view.setFont(gridFont);

    // Only headings: each column is its heading plus 8 pixels.
    AutoSizeColumns(&grid.view, &window);
    QCOMPARE(grid.widths(), grid.expected());

    grid.store.append(record("Robin", "a comment much longer than its heading"), false);
    AutoSizeColumns(&grid.view, &window);
    QCOMPARE(grid.widths(), grid.expected());
    const int wide = grid.view.columnWidth(RecordTableModel::Comments);
    QVERIFY(wide > expectedWidth(grid.view, RecordTableModel::Species));

    grid.store.append(record("Long-tailed Tit, a species of some length"), false);
    AutoSizeColumns(&grid.view, &window);
    QCOMPARE(grid.widths(), grid.expected());

    // An edit that widens, and a removal that takes no column's widest text.
    grid.store.append(record("Wren"), false);
    grid.store.setField(0, 8, "a count wider than any other");
    AutoSizeColumns(&grid.view, &window);
    grid.store.removeAt(2);
    AutoSizeColumns(&grid.view, &window);
    QCOMPARE(grid.widths(), grid.expected());

    // Columns shrink when their widest text goes, by removal or by an edit.
    grid.store.removeAt(1);
    grid.store.setField(0, 13, "short");
    AutoSizeColumns(&grid.view, &window);
    QCOMPARE(grid.widths(), grid.expected());
    QVERIFY(grid.view.columnWidth(RecordTableModel::Comments) < wide);

    // Two rows hold the widest comment: narrowing one leaves the column as it is, narrowing the other
    // too shrinks it; a narrower cell's edit changes nothing. Texts with an 'f' may take ligatures.
    grid.store.append(record("Buff-breasted Sandpiper", "fluffy offspring of the Ruff, fifty"), false);
    grid.store.append(record("Wren", "fluffy offspring of the Ruff, fifty"), false);
    grid.store.append(record("Wren", "near"), false);
    AutoSizeColumns(&grid.view, &window);
    QCOMPARE(grid.widths(), grid.expected());
    const int twice = grid.view.columnWidth(RecordTableModel::Comments);
    grid.store.setField(grid.store.count() - 3, 13, "off");
    grid.store.setField(grid.store.count() - 1, 13, "far");
    AutoSizeColumns(&grid.view, &window);
    QCOMPARE(grid.widths(), grid.expected());
    QCOMPARE(grid.view.columnWidth(RecordTableModel::Comments), twice);
    grid.store.setField(grid.store.count() - 2, 13, "");
    AutoSizeColumns(&grid.view, &window);
    QCOMPARE(grid.widths(), grid.expected());
    QVERIFY(grid.view.columnWidth(RecordTableModel::Comments) < twice);

    // A new font is measured afresh.
    gridFont.setPointSize(gridFont.pointSize() + 6);
    grid.view.setFont(gridFont);
    AutoSizeColumns(&grid.view, &window);
    QCOMPARE(grid.widths(), grid.expected());

    // The whole set replaced at once.
    RecordRows rows;
    rows.append(record("Wren", "", "1234567890123"), false);
    grid.store.replaceRecords(std::move(rows));
    AutoSizeColumns(&grid.view, &window);
    QCOMPARE(grid.widths(), grid.expected());

    QCOMPARE(window.font(), windowFont);
}

void tst_recordgrid::autoSizeArguments()
{
    Grid grid;
    grid.store.append(record("Robin", "a comment much longer than its heading"), false);
    for (int col = 0; col < 8; ++col)
        grid.view.setColumnWidth(col, 500);

    // Columns 2 to 3 only, without headings, with a 20 pixel margin.
    AutoSizeColumns(&grid.view, nullptr, false, true, 2, 3, 20);
    const QFontMetrics metrics(grid.view.font());
    QCOMPARE(grid.view.columnWidth(2), metrics.horizontalAdvance("Site") + 20);
    QCOMPARE(grid.view.columnWidth(3), metrics.horizontalAdvance("SK1234") + 20);
    QCOMPARE(grid.view.columnWidth(1), 500);
    QCOMPARE(grid.view.columnWidth(4), 500);

    // Not allowed to shrink: the present width is the least the text can claim.
    AutoSizeColumns(&grid.view, nullptr, true, false, 0, 0, 8);
    QCOMPARE(grid.view.columnWidth(0), 508);
}

void tst_recordgrid::setGridHeadings()
{
    QTableView view;
    QStandardItemModel eight(0, 8);
    view.setModel(&eight);
    SetGridHeadings(&view, RecordTableModel::headings());
    QStringList headings;
    for (int col = 0; col < 8; ++col)
        headings << eight.headerData(col, Qt::Horizontal).toString();
    QCOMPARE(headings, (QStringList{"Species", "Taxon", "Site", "Grid Ref", "Observer", "Date", "Number", "Comments"}));

    // A grid of fewer columns takes the headings it has room for.
    QStandardItemModel three(0, 3);
    view.setModel(&three);
    SetGridHeadings(&view, RecordTableModel::headings());
    QCOMPARE(three.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Site"));
    QCOMPARE(three.columnCount(), 3);
}

void tst_recordgrid::scrollToEnd_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("toEnd");

    // Ten heading-row heights fit the grid: with the heading, more than ten rows scroll. The top row the
    // rule asks for lies past the last full page, so the grid ends up showing its last rows.
    QTest::newRow("ten rows with the heading: left alone") << 9 << false;
    QTest::newRow("eleven rows") << 10 << true;
    QTest::newRow("long list") << 50 << true;
}

void tst_recordgrid::scrollToEnd()
{
    QFETCH(int, records);
    QFETCH(bool, toEnd);
    Grid grid;
    grid.view.verticalHeader()->setMinimumSectionSize(1);
    grid.view.verticalHeader()->setDefaultSectionSize(20);
    grid.view.verticalHeader()->hide();
    grid.view.horizontalHeader()->setFixedHeight(20);
    grid.view.resize(400, 200);
    grid.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
    for (int i = 0; i < records; ++i)
        grid.store.append(record(QStringLiteral("S%1").arg(i)), false);
    ScrollToEnd(&grid.view);
    grid.view.doItemsLayout();
    QScrollBar* bar = grid.view.verticalScrollBar();
    QVERIFY(bar->maximum() > 0); // even nine records do not all fit below the heading
    QCOMPARE(bar->value(), toEnd ? bar->maximum() : 0);
    if (toEnd) {
        const QRect last = grid.view.visualRect(grid.model.index(records - 1, 0));
        QVERIFY(grid.view.viewport()->rect().contains(last));
    }
}

void tst_recordgrid::uniformRowHeader_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QList<int>>("removals"); // rows removed one after another

    QTest::newRow("rows of one height") << "uniform" << QList<int>{5, 0, 27, 10};
    QTest::newRow("the last row, then the first") << "uniform" << QList<int>{29, 0, 0};
    QTest::newRow("a hidden row") << "hidden" << QList<int>{5, 25, 3};
    QTest::newRow("a taller row") << "taller" << QList<int>{5, 25, 3};
    QTest::newRow("a moved row") << "moved" << QList<int>{5, 25, 3};
}

// The row header that takes removed rows off the end must end up as Qt's own header does, whatever
// state the rows are in.
void tst_recordgrid::uniformRowHeader()
{
    QFETCH(QString, state);
    QFETCH(QList<int>, removals);
    Grid plain, uniform;
    uniform.view.setVerticalHeader(new UniformRowHeader(&uniform.view));
    for (Grid* grid : {&plain, &uniform}) {
        grid->view.resize(400, 300);
        grid->view.verticalHeader()->setDefaultSectionSize(20);
        for (int i = 0; i < 30; ++i)
            grid->store.append(record(QStringLiteral("S%1").arg(i)), false);
        QHeaderView* rows = grid->view.verticalHeader();
        if (state == "hidden")
            rows->hideSection(20);
        else if (state == "taller")
            rows->resizeSection(20, 45);
        else if (state == "moved")
            rows->moveSection(20, 2);
        for (int row : removals)
            grid->store.removeAt(std::min(row, grid->store.count() - 1));
    }
    const QHeaderView* expected = plain.view.verticalHeader();
    const QHeaderView* actual = uniform.view.verticalHeader();
    QCOMPARE(actual->count(), plain.store.count());
    QCOMPARE(actual->count(), expected->count());
    QCOMPARE(actual->length(), expected->length());
    for (int row = 0; row < expected->count(); ++row) {
        QCOMPARE(actual->isSectionHidden(row), expected->isSectionHidden(row));
        QCOMPARE(actual->sectionSize(row), expected->sectionSize(row));
        QCOMPARE(actual->sectionPosition(row), expected->sectionPosition(row));
        QCOMPARE(actual->visualIndex(row), expected->visualIndex(row));
    }
}

QTEST_MAIN(tst_recordgrid)
#include "tst_recordgrid.moc"
