#include "library/ui/MyRecordsWindow.h"

#include "library/LibrarySelection.h"
#include "library/RecordSearch.h"
#include "gridref/ui/SquareMapWidget.h"
#include "library/Distribution.h"
#include "library/ui/ComboItems.h"
#include "library/ui/DistributionMapPage.h"
#include "library/ui/LibraryModels.h"
#include "library/ui/SpeciesCharts.h"
#include "support/ui/FGAutosize.h"
#include "support/ui/FileDialog.h"
#include "support/ui/GridCopy.h"
#include "support/ui/MessageBox.h"
#include "support/ui/Widgets.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace mera {

namespace {

// A chart view from the charts module; where it cannot be loaded, a line that says so in its place.
QWidget* newChartView(QWidget* parent)
{
    QString why;
    if (const ChartsModule* charts = chartsModule(&why))
        return charts->newChartView(parent);
    auto* label = new QLabel(QStringLiteral("Charts Cannot be Shown Here: their Module Could Not be Loaded\n") + why,
                             parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

enum ListChoice { LifeChoice, YearChoice, SiteChoice, MonthsChoice };

// Keeps the chosen text of a list across a refill, when it is still there.
void refill(QComboBox* box, const QStringList& items)
{
    if (holdsItems(box, items))
        return;
    const QString current = box->currentText();
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(items);
    const int at = box->findText(current);
    box->setCurrentIndex(at >= 0 ? at : (items.isEmpty() ? -1 : 0));
}

} // namespace

MyRecordsWindow::MyRecordsWindow(const QString& dataFolder, const QStringList& speciesOrder, QWidget* parent)
    : MyRecordsWindow(std::make_shared<RecordLibrary>(), speciesOrder, dataFolder, parent)
{
}

MyRecordsWindow::MyRecordsWindow(std::shared_ptr<RecordLibrary> library, const QStringList& speciesOrder,
                                 QWidget* parent)
    : MyRecordsWindow(std::move(library), speciesOrder, QString(), parent)
{
}

MyRecordsWindow::MyRecordsWindow(std::shared_ptr<RecordLibrary> library, const QStringList& speciesOrder,
                                 const QString& readFolder, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_shared(std::move(library))
    , m_library(*m_shared)
{
    setObjectName(QStringLiteral("MyRecordsWindow"));
    setWindowTitle(QStringLiteral("My Records"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_library.setSpeciesOrder(speciesOrder);
    if (!readFolder.isEmpty())
        m_library.load(readFolder);
    else
        m_library.refresh(); // files saved since it was read
    buildWindow();
    followLibrary();
    m_library.watchFolder(true);
    connect(&m_library, &RecordLibrary::changed, this, &MyRecordsWindow::followLibrary);
    resize(1000, 680);
}

MyRecordsWindow::~MyRecordsWindow() = default;

void MyRecordsWindow::setOpenMonthHook(OpenMonthHook hook)
{
    m_openMonth = std::move(hook);
    openMonth->setEnabled(m_results->rowCount() > 0 && bool(m_openMonth));
}

void MyRecordsWindow::reload()
{
    m_library.refresh(); // the window follows its changed()
}

QTableView* MyRecordsWindow::makeGrid(const char* name)
{
    auto* grid = named(new QTableView(this), name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    // Every row one height: a list of many thousand rows then lays out at once.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setResizeContentsPrecision(200);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(grid);
    menu->addAction(QStringLiteral("Copy Selection"), grid, [grid] { copyGridSelection(grid); });
    menu->addAction(QStringLiteral("Copy All"), grid, [grid] { copyGridAll(grid, false); });
    menu->addAction(QStringLiteral("Copy All (With Headings)"), grid, [grid] { copyGridAll(grid, true); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Save as CSV..."), this, &MyRecordsWindow::saveCurrentAsCsv);
    connect(grid, &QWidget::customContextMenuRequested, menu,
            [grid, menu](const QPoint& pos) { menu->popup(grid->viewport()->mapToGlobal(pos)); });
    return grid;
}

void MyRecordsWindow::buildWindow()
{
    auto* layout = new QVBoxLayout(this);
    tabs = named(new QTabWidget(this), "tabs");
    tabs->addTab(buildListsTab(), QStringLiteral("Lists"));
    tabs->addTab(buildSearchTab(), QStringLiteral("Search All Months"));
    mapPage = named(new DistributionMapPage(m_library, this), "mapPage");
    tabs->addTab(buildSpeciesTab(), QStringLiteral("Species"));
    tabs->addTab(mapPage, QStringLiteral("Map"));
    connect(mapPage, &DistributionMapPage::squareSizeChanged, this, &MyRecordsWindow::showSpecies);
    connect(tabs, &QTabWidget::currentChanged, this, [this](int page) {
        // The map saves itself as a picture; the grids copy and save as text.
        copyAll->setEnabled(tabs->widget(page) != mapPage);
        saveCsv->setEnabled(tabs->widget(page) != mapPage);
        exportRecords->setEnabled(tabs->widget(page) != mapPage);
        catchUp();
    });
    layout->addWidget(tabs, 1);

    auto* bottom = new QHBoxLayout;
    recordsLine = named(new QLabel(this), "recordsLine");
    filesNotRead = named(new QPushButton(this), "filesNotRead");
    filesNotRead->setFlat(true);
    filesNotRead->setToolTip(QStringLiteral("Show the files that were left out, and why"));
    copyAll = named(new QPushButton(QStringLiteral("Copy All (With Headings)"), this), "copyAll");
    saveCsv = named(new QPushButton(QStringLiteral("Save as CSV..."), this), "saveCsv");
    exportRecords = named(new QPushButton(QStringLiteral("Export Records..."), this), "exportRecords");
    exportRecords->setToolTip(QStringLiteral("Export the records the page shows: to Excel, CSV, Darwin Core or BirdTrack"));
    exportRecords->setVisible(false); // until there is somewhere to export to
    closeButton = named(new QPushButton(QStringLiteral("Close"), this), "closeButton");
    bottom->addWidget(recordsLine);
    bottom->addWidget(filesNotRead);
    bottom->addStretch(1);
    bottom->addWidget(copyAll);
    bottom->addWidget(saveCsv);
    bottom->addWidget(exportRecords);
    bottom->addWidget(closeButton);
    layout->addLayout(bottom);

    connect(filesNotRead, &QPushButton::clicked, this, &MyRecordsWindow::showFilesNotRead);
    connect(copyAll, &QPushButton::clicked, this, [this] { copyGridAll(currentGrid(), true); });
    connect(saveCsv, &QPushButton::clicked, this, &MyRecordsWindow::saveCurrentAsCsv);
    connect(exportRecords, &QPushButton::clicked, this, [this] {
        if (m_export)
            m_export();
    });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

QWidget* MyRecordsWindow::buildListsTab()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* choices = new QHBoxLayout;
    listKind = named(new QComboBox(page), "listKind");
    listKind->addItems({QStringLiteral("Life List"), QStringLiteral("Year List"), QStringLiteral("Site List"),
                        QStringLiteral("Month Summary")});
    listYear = named(new QComboBox(page), "listYear");
    listSite = named(new QComboBox(page), "listSite");
    listSite->setMinimumContentsLength(24);
    listOrderBox = named(new QComboBox(page), "listOrder");
    listOrderBox->addItems({QStringLiteral("British List Order"), QStringLiteral("Alphabetical")});
    auto* kindLabel = new QLabel(QStringLiteral("&List:"), page);
    kindLabel->setBuddy(listKind);
    choices->addWidget(kindLabel);
    choices->addWidget(listKind);
    choices->addWidget(listYear);
    choices->addWidget(listSite);
    choices->addWidget(listOrderBox);
    choices->addStretch(1);
    layout->addLayout(choices);
    listGrid = makeGrid("listGrid");
    m_listModel = new TextTableModel(this);
    listGrid->setModel(m_listModel);
    layout->addWidget(listGrid, 1);
    listTotals = named(new QLabel(page), "listTotals");
    layout->addWidget(listTotals);

    for (QComboBox* box : {listKind, listYear, listSite, listOrderBox})
        connect(box, &QComboBox::currentIndexChanged, this, &MyRecordsWindow::showList);
    // A species of a list opens its page.
    connect(listGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (listKind->currentIndex() == MonthsChoice || index.row() >= int(m_list.rows.size()))
            return;
        const int species = m_list.rows[size_t(index.row())].species;
        const int at = speciesPicker->findData(species);
        if (at >= 0) {
            speciesPicker->setCurrentIndex(at);
            tabs->setCurrentIndex(2);
        }
    });
    return page;
}

QWidget* MyRecordsWindow::buildSearchTab()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    const auto field = [page](const char* name, const QString& tip) {
        auto* edit = named(new QLineEdit(page), name);
        edit->setClearButtonEnabled(true);
        edit->setToolTip(tip);
        return edit;
    };
    searchSpecies = field("searchSpecies", QStringLiteral("Any word of the species' name or of its Latin name"));
    searchSite = field("searchSite", QStringLiteral("Words of the site's name"));
    searchFrom = field("searchFrom", QStringLiteral("The first date, dd/mm/yyyy"));
    searchTo = field("searchTo", QStringLiteral("The last date, dd/mm/yyyy"));
    searchFrom->setPlaceholderText(QStringLiteral("dd/mm/yyyy"));
    searchTo->setPlaceholderText(QStringLiteral("dd/mm/yyyy"));
    searchComment = field("searchComment", QStringLiteral("Words of the comment"));
    auto* dates = new QHBoxLayout;
    dates->addWidget(searchFrom);
    dates->addWidget(new QLabel(QStringLiteral("to"), page));
    dates->addWidget(searchTo);
    form->addRow(QStringLiteral("&Species:"), searchSpecies);
    form->addRow(QStringLiteral("S&ite:"), searchSite);
    auto* datesLabel = new QLabel(QStringLiteral("&Dates:"), page);
    datesLabel->setBuddy(searchFrom); // a row of several boxes gets no buddy by itself
    form->addRow(datesLabel, dates);
    form->addRow(QStringLiteral("&Comments:"), searchComment);
    layout->addLayout(form);

    resultsGrid = makeGrid("resultsGrid");
    m_results = new ResultsModel(&m_library, this);
    resultsGrid->setModel(m_results);
    resultsGrid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    resultsGrid->horizontalHeader()->setSortIndicatorClearable(true);
    resultsGrid->setSortingEnabled(true);
    layout->addWidget(resultsGrid, 1);

    auto* bottom = new QHBoxLayout;
    resultsCount = named(new QLabel(page), "resultsCount");
    openMonth = named(new QPushButton(QStringLiteral("Open Its Month in the Main Window"), page), "openMonth");
    openMonth->setToolTip(QStringLiteral("Open the month file of the chosen record to add to it or change it"));
    bottom->addWidget(resultsCount);
    bottom->addStretch(1);
    bottom->addWidget(openMonth);
    layout->addLayout(bottom);

    for (QLineEdit* edit : {searchSpecies, searchSite, searchFrom, searchTo, searchComment})
        connect(edit, &QLineEdit::textChanged, this, &MyRecordsWindow::runSearch);
    connect(openMonth, &QPushButton::clicked, this, [this] { openMonthOf(resultsGrid); });
    connect(resultsGrid, &QAbstractItemView::doubleClicked, this, [this] { openMonthOf(resultsGrid); });
    return page;
}

QWidget* MyRecordsWindow::buildSpeciesTab()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    speciesPicker = named(new QComboBox(page), "speciesPicker");
    speciesPicker->setMinimumContentsLength(24);
    chartMeasure = named(new QComboBox(page), "chartMeasure");
    chartMeasure->addItems({QStringLiteral("Records"), QStringLiteral("Birds")});
    auto* pickLabel = new QLabel(QStringLiteral("S&pecies:"), page);
    pickLabel->setBuddy(speciesPicker);
    top->addWidget(pickLabel);
    top->addWidget(speciesPicker);
    top->addWidget(new QLabel(QStringLiteral("Charts show:"), page));
    top->addWidget(chartMeasure);
    top->addStretch(1);
    speciesCount = named(new QLabel(page), "speciesCount");
    top->addWidget(speciesCount);
    layout->addLayout(top);

    auto* split = new QSplitter(Qt::Vertical, page);
    speciesGrid = makeGrid("speciesGrid");
    m_speciesRecords = new ResultsModel(&m_library, this);
    speciesGrid->setModel(m_speciesRecords);
    speciesGrid->setSortingEnabled(true);
    speciesGrid->horizontalHeader()->setSortIndicator(int(ResultColumn::Date), Qt::AscendingOrder);
    split->addWidget(speciesGrid);
    auto* charts = new QWidget(split);
    m_chartRow = new QHBoxLayout(charts);
    m_chartRow->setContentsMargins(0, 0, 0, 0);
    // The species' squares, at the size chosen on the map page; the charts go before it.
    speciesMap = named(new SquareMapWidget(charts), "speciesMap");
    speciesMap->setMinimumHeight(220);
    m_chartRow->addWidget(speciesMap, 1);
    split->addWidget(charts);
    layout->addWidget(split, 1);

    connect(speciesPicker, &QComboBox::currentIndexChanged, this, &MyRecordsWindow::showSpecies);
    connect(chartMeasure, &QComboBox::currentIndexChanged, this, &MyRecordsWindow::showSpecies);
    connect(speciesGrid, &QAbstractItemView::doubleClicked, this, [this] { openMonthOf(speciesGrid); });
    return page;
}

void MyRecordsWindow::makeCharts()
{
    if (monthChart)
        return;
    QWidget* row = speciesMap->parentWidget();
    monthChart = named(newChartView(row), "monthChart");
    yearChart = named(newChartView(row), "yearChart");
    int at = 0;
    for (QWidget* view : {monthChart, yearChart}) {
        view->setMinimumHeight(220);
        m_chartRow->insertWidget(at++, view, 2);
    }
}

ListOrder MyRecordsWindow::listOrder() const
{
    return listOrderBox->currentIndex() == 1 ? ListOrder::Alphabetical : ListOrder::BritishList;
}

void MyRecordsWindow::fillChoices()
{
    QStringList years;
    const QList<int> known = m_library.years();
    for (auto it = known.crbegin(); it != known.crend(); ++it)
        years.append(QString::number(*it));
    refill(listYear, years);

    std::vector<int> sites(m_library.sites().size());
    for (size_t i = 0; i < sites.size(); ++i)
        sites[i] = int(i);
    const std::vector<int>& siteRank = m_library.siteAlphaRank();
    std::sort(sites.begin(), sites.end(), [&](int a, int b) { return siteRank[size_t(a)] < siteRank[size_t(b)]; });
    QStringList siteNames;
    for (int s : sites)
        siteNames.append(m_library.sites()[size_t(s)].name);
    refill(listSite, siteNames);

    // Species by name, each with its place in the library.
    const int chosen = speciesPicker->currentData().isValid() ? speciesPicker->currentData().toInt() : -1;
    const SpeciesList all = lifeList(m_library, ListOrder::Alphabetical);
    std::vector<ListRow> rows = all.rows;
    const std::vector<int>& rank = m_library.speciesAlphaRank();
    std::sort(rows.begin(), rows.end(),
              [&](const ListRow& a, const ListRow& b) { return rank[size_t(a.species)] < rank[size_t(b.species)]; });
    QStringList names;
    QList<int> ids;
    for (const ListRow& row : rows) {
        names.append(m_library.species()[size_t(row.species)].name);
        ids.append(row.species);
    }
    if (holdsItems(speciesPicker, names, &ids))
        return;
    const QSignalBlocker block(speciesPicker);
    speciesPicker->clear();
    for (qsizetype i = 0; i < names.size(); ++i)
        speciesPicker->addItem(names[i], ids[i]);
    const int at = speciesPicker->findData(chosen);
    speciesPicker->setCurrentIndex(at >= 0 ? at : (speciesPicker->count() ? 0 : -1));
}

void MyRecordsWindow::followLibrary()
{
    fillChoices();
    recordsLine->setText(QStringLiteral("%1 records in %2 month files")
                             .arg(m_library.recordCount())
                             .arg(m_library.files().size()));
    tellFilesNotRead();
    showList();
    // The other pages are brought up to date when they are turned to: the search's every record, the
    // species page with its charts, the map of every square.
    if (followNow(resultsGrid, m_searchStale))
        runSearch();
    else if (m_results->rowCount() > 0)
        m_results->setResults({}); // nothing kept that points into files read again
    if (followNow(speciesGrid, m_speciesStale))
        showSpecies();
    if (followNow(mapPage, m_mapStale))
        mapPage->follow();
}

bool MyRecordsWindow::followNow(QWidget* page, bool& stale) const
{
    stale = !onCurrentPage(page);
    return !stale;
}

bool MyRecordsWindow::onCurrentPage(QWidget* w) const
{
    return tabs->currentWidget() && tabs->currentWidget()->isAncestorOf(w);
}

void MyRecordsWindow::catchUp()
{
    if (m_searchStale && followNow(resultsGrid, m_searchStale))
        runSearch();
    if (m_speciesStale && followNow(speciesGrid, m_speciesStale))
        showSpecies();
    if (m_mapStale && followNow(mapPage, m_mapStale))
        mapPage->follow();
    for (QTableView* grid : {resultsGrid, speciesGrid}) {
        if (m_unsized.contains(grid))
            sizeColumns(grid);
    }
}

void MyRecordsWindow::sizeColumns(QTableView* grid)
{
    // Measuring a grid of many records lays out hundreds of texts: one on another page waits until it is
    // turned to.
    if (onCurrentPage(grid)) {
        m_unsized.removeOne(grid);
        grid->resizeColumnsToContents();
    } else if (!m_unsized.contains(grid)) {
        m_unsized.append(grid);
    }
}

void MyRecordsWindow::showList()
{
    const int kind = listKind->currentIndex();
    listYear->setVisible(kind == YearChoice);
    listSite->setVisible(kind == SiteChoice);
    listOrderBox->setVisible(kind != MonthsChoice);
    if (kind == MonthsChoice) {
        m_list = {};
        const std::vector<MonthRow> months = monthSummary(m_library);
        m_listModel->setTable(monthTable(months));
        int records = 0;
        for (const MonthRow& m : months)
            records += m.records;
        listTotals->setText(QStringLiteral("%1 months, %2 records").arg(months.size()).arg(records));
    } else {
        if (kind == LifeChoice) {
            m_list = lifeList(m_library, listOrder());
        } else if (kind == YearChoice) {
            m_list = yearList(m_library, listYear->currentText().toInt(), listOrder());
        } else {
            const int site = m_library.findSite(listSite->currentText());
            m_list = site >= 0 ? siteList(m_library, site, listOrder()) : SpeciesList{};
        }
        m_listModel->setTable(listTable(m_library, m_list,
                                        kind == LifeChoice ? ListKind::Life : (kind == YearChoice ? ListKind::Year : ListKind::Site)));
        listTotals->setText(mera::listTotals(m_list));
    }
    // Letter widths summed rather than every text laid out: the first list is on screen sooner.
    AutoSizeColumns(listGrid);
}

void MyRecordsWindow::runSearch()
{
    m_searchStale = false;
    SearchQuery query;
    query.species = searchSpecies->text();
    query.site = searchSite->text();
    query.from = typedSearchDate(searchFrom->text());
    query.to = typedSearchDate(searchTo->text());
    query.comment = searchComment->text();
    const bool sized = m_results->rowCount() > 0;
    if (query.isEmpty())
        m_results->setEveryRecord(); // no list of every record made until one is needed
    else
        m_results->setResults(searchRecords(m_library, query));
    resultsCount->setText(QStringLiteral("%1 records found").arg(m_results->rowCount()));
    if (!sized)
        sizeColumns(resultsGrid);
    openMonth->setEnabled(m_results->rowCount() > 0 && bool(m_openMonth));
}

void MyRecordsWindow::showSpecies()
{
    m_speciesStale = false;
    const QVariant data = speciesPicker->currentData();
    const int species = data.isValid() ? data.toInt() : -1;
    const int shownRows = m_speciesRecords->rowCount();
    m_speciesRecords->setResults(species >= 0 ? speciesRecords(m_library, species) : std::vector<RecordRef>{});
    // After a save elsewhere the page mostly shows what it showed: columns and charts are made again only
    // when what they show changed.
    if (species != m_shownSpecies || m_speciesRecords->rowCount() != shownRows)
        sizeColumns(speciesGrid);
    const SpeciesCounts counts = species >= 0 ? speciesCounts(m_library, species) : SpeciesCounts{};
    const bool birds = chartMeasure->currentIndex() == 1;
    makeCharts();
    if (!m_chartsShown || !(counts == m_shownCounts) || birds != m_shownBirds) {
        if (const ChartsModule* charts = chartsModule()) {
            charts->showBars(monthChart, byMonthChart(counts, birds));
            charts->showBars(yearChart, byYearChart(counts, birds));
        }
        m_chartsShown = true;
        m_shownCounts = counts;
        m_shownBirds = birds;
    }
    m_shownSpecies = species;
    speciesMap->setSquares(species >= 0 ? distribution(m_library, {species, 0, mapPage->squareSize()}).squares
                                        : GridSquareSet(mapPage->squareSize()));
    speciesCount->setText(QStringLiteral("%1 records").arg(m_speciesRecords->rowCount()));
}

void MyRecordsWindow::tellFilesNotRead()
{
    const size_t n = m_library.filesNotRead().size();
    filesNotRead->setVisible(n > 0);
    filesNotRead->setText(n == 1 ? QStringLiteral("1 file not read...") : QStringLiteral("%1 files not read...").arg(n));
}

void MyRecordsWindow::showFilesNotRead()
{
    QStringList lines{QStringLiteral("These files of the data folder were left out:")};
    for (const FileNotRead& f : m_library.filesNotRead())
        lines.append(f.name + QStringLiteral(": ") + f.reason);
    MsgBox(lines.join(QStringLiteral("\r\n")), Buttons::Ok, QStringLiteral("Files Not Read"));
}

void MyRecordsWindow::openMonthOf(QTableView* grid)
{
    auto* model = static_cast<ResultsModel*>(grid->model());
    const QModelIndex current = grid->currentIndex();
    if (!m_openMonth || !current.isValid())
        return;
    // A copy: the main window's answer (a save, a clear) may have the library read again under it.
    const QString path = m_library.file(model->refAt(current.row()).file).path;
    m_openMonth(path);
}

void MyRecordsWindow::setExportHook(ExportHook hook)
{
    m_export = std::move(hook);
    exportRecords->setVisible(bool(m_export));
}

std::vector<RecordRef> MyRecordsWindow::shownRecords() const
{
    switch (tabs->currentIndex()) {
    case 1:
        return m_results->results();
    case 2:
        return m_speciesRecords->results();
    default:
        break;
    }
    switch (listKind->currentIndex()) {
    case YearChoice:
        return listRecords(m_library, ListKind::Year, listYear->currentText().toInt());
    case SiteChoice: {
        const int site = m_library.findSite(listSite->currentText());
        return site >= 0 ? listRecords(m_library, ListKind::Site, 0, site) : std::vector<RecordRef>{};
    }
    default: // the life list and the month summary cover every record
        return listRecords(m_library, ListKind::Life);
    }
}

QTableView* MyRecordsWindow::currentGrid() const
{
    switch (tabs->currentIndex()) {
    case 1:
        return resultsGrid;
    case 2:
        return speciesGrid;
    default:
        return listGrid;
    }
}

TextTable MyRecordsWindow::tableOf(QTableView* grid) const
{
    if (grid == listGrid)
        return m_listModel->table();
    return static_cast<ResultsModel*>(grid->model())->toTable();
}

void MyRecordsWindow::saveCurrentAsCsv()
{
    QTableView* grid = currentGrid();
    QString name = tabs->tabText(tabs->currentIndex());
    if (grid == listGrid)
        name = listKind->currentText();
    else if (grid == speciesGrid)
        name = speciesPicker->currentText();
    name.remove(QLatin1Char('*'));
    const QString path = ShowSaveDialog(QDir(m_library.folder()).filePath(name + QStringLiteral(".csv")),
                                        QStringLiteral("CSV Files|*.csv"));
    if (path.isEmpty())
        return;
    QSaveFile out(path);
    // A byte-order mark, so that spreadsheets read the file as UTF-8.
    const QByteArray bytes = "\xEF\xBB\xBF" + tableOf(grid).toCsv().toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        MsgBox(QStringLiteral("The list could not be saved to ") + QDir::toNativeSeparators(path) +
                   QStringLiteral("\r\n") + out.errorString(),
               Buttons::Ok, QStringLiteral("Save as CSV"));
}

} // namespace mera
