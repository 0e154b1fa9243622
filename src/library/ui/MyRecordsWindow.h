#pragma once

#include "library/RecordLibrary.h"
#include "library/SpeciesLists.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;

namespace mera {

class DistributionMapPage;
class ResultsModel;
class SquareMapWidget;
class TextTableModel;

// "My Records": every month file of the data folder in one window, with a search, the lists and a page for
// each species. It reads the files, follows each save at once, and never writes them.
class MyRecordsWindow : public QWidget {
    Q_OBJECT
public:
    // Opens the month file of a record in the main window (which asks about its unsaved records first).
    using OpenMonthHook = std::function<void(const QString& path)>;

    // speciesOrder: the reference list's names in British List order (RecordLibrary::setSpeciesOrder).
    MyRecordsWindow(const QString& dataFolder, const QStringList& speciesOrder, QWidget* parent = nullptr);
    // The library of the data folder that the program has read already: brought up to date and shown,
    // not read again. The window follows the folder with it from then on.
    MyRecordsWindow(std::shared_ptr<RecordLibrary> library, const QStringList& speciesOrder,
                    QWidget* parent = nullptr);
    ~MyRecordsWindow() override;

    void setOpenMonthHook(OpenMonthHook hook);
    // Exports the records the page shows (shownRecords(), asked once the window above has been answered:
    // it offers the formats); the button shows once it is set.
    using ExportHook = std::function<void()>;
    void setExportHook(ExportHook hook);
    // The records the page shows: a search's results, a species' records, or those a list is made from.
    std::vector<RecordRef> shownRecords() const;
    const RecordLibrary& library() const { return m_library; }
    // Reads the folder again now (the watcher does this by itself after each save).
    void reload();

private:
    MyRecordsWindow(std::shared_ptr<RecordLibrary> library, const QStringList& speciesOrder, const QString& readFolder,
                    QWidget* parent);
    void buildWindow();
    // The chart views, made when the species page first shows a species: their module loads then.
    void makeCharts();
    QWidget* buildListsTab();
    QWidget* buildSearchTab();
    QWidget* buildSpeciesTab();
    QTableView* makeGrid(const char* name);
    void showList();
    void runSearch();
    void showSpecies();
    void followLibrary();
    void fillChoices();
    void showFilesNotRead();
    void tellFilesNotRead();
    void openMonthOf(QTableView* grid);
    QTableView* currentGrid() const;
    void saveCurrentAsCsv();
    TextTable tableOf(QTableView* grid) const;
    ListOrder listOrder() const;
    // Brings the page turned to up to date: the species page, the grids' columns.
    void catchUp();
    void sizeColumns(QTableView* grid);
    bool onCurrentPage(QWidget* w) const;
    // A page that shows the library follows it when in sight; out of sight it is marked stale, to follow
    // when turned to. True when it is to follow now.
    bool followNow(QWidget* page, bool& stale) const;

    std::shared_ptr<RecordLibrary> m_shared;
    RecordLibrary& m_library;
    OpenMonthHook m_openMonth;
    ExportHook m_export;
    SpeciesList m_list;
    // What the species page shows, so that a save that leaves it as it was does not make it again.
    int m_shownSpecies = -1;
    SpeciesCounts m_shownCounts;
    bool m_shownBirds = false;
    bool m_chartsShown = false;
    // The library changed while the page was out of sight (followNow).
    bool m_searchStale = false;
    bool m_speciesStale = false;
    bool m_mapStale = false;
    QList<QTableView*> m_unsized; // grids whose columns wait to be sized until they are seen

    QTabWidget* tabs = nullptr;
    // Lists
    QComboBox* listKind = nullptr;
    QComboBox* listYear = nullptr;
    QComboBox* listSite = nullptr;
    QComboBox* listOrderBox = nullptr;
    QTableView* listGrid = nullptr;
    QLabel* listTotals = nullptr;
    TextTableModel* m_listModel = nullptr;
    // Search
    QLineEdit* searchSpecies = nullptr;
    QLineEdit* searchSite = nullptr;
    QLineEdit* searchFrom = nullptr;
    QLineEdit* searchTo = nullptr;
    QLineEdit* searchComment = nullptr;
    QTableView* resultsGrid = nullptr;
    QLabel* resultsCount = nullptr;
    QPushButton* openMonth = nullptr;
    ResultsModel* m_results = nullptr;
    // Species
    QComboBox* speciesPicker = nullptr;
    QComboBox* chartMeasure = nullptr;
    QTableView* speciesGrid = nullptr;
    QWidget* monthChart = nullptr; // chart views (ChartsModule.h), made by makeCharts()
    QWidget* yearChart = nullptr;
    QHBoxLayout* m_chartRow = nullptr;
    QLabel* speciesCount = nullptr;
    SquareMapWidget* speciesMap = nullptr;
    // Map
    DistributionMapPage* mapPage = nullptr;
    ResultsModel* m_speciesRecords = nullptr;
    // Whole window
    QLabel* recordsLine = nullptr;
    QPushButton* filesNotRead = nullptr;
    QPushButton* copyAll = nullptr;
    QPushButton* saveCsv = nullptr;
    QPushButton* exportRecords = nullptr;
    QPushButton* closeButton = nullptr;
};

} // namespace mera
