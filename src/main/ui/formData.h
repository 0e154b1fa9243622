#pragma once

#include "main/ReferenceLists.h"
#include "main/UserSetupState.h"
#include "records/MonthFile.h"
#include "records/RecordSession.h"

#include <QMainWindow>
#include <QPointer>

#include <future>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QTableView;
class QUndoStack;

namespace mera {

class RecordStore;
class RecordTableModel;
class RefDb;
class SingleInstance;
class UpDown;
class ElasticWindow;
class QuickEntry;
enum class SaveResult;
class formEdit;
class MyRecordsWindow;

// The main window: the month-file area, the entry area, the record grid and the commands.
class formData : public QMainWindow {
    Q_OBJECT
public:
    explicit formData(QWidget* parent = nullptr);
    ~formData() override;

    // Start-up: Initialize, then the month file's name (and the offer to load it). False when the
    // program must end (a second copy, no data folder, the user setup left with Cancel).
    bool Form_Load();
    // The program itself opens the database and fills the pickers once the window is first on screen
    // (openDatabaseWhenShown); Form_Load then leaves them for that.
    void fillPickersAfterShow() { m_pickersAfterShow = true; }
    void openDatabaseWhenShown();

    RecordStore& Grid2() { return *m_store; }
    // The records File > Export offers as "the records in the grid".
    const RecordStore& recordsToExport() const { return *m_store; }

    // The records at work, the month file in use, the file they stand for and whether they are unsaved.
    RecordSession& session() { return *m_session; }
    const RecordSession& session() const { return *m_session; }
    const MonthInUse& monthInUse() const { return m_session->month(); }
    bool Initialising = false;

public Q_SLOTS:
    void cmdSave_Click();
    void cmdChangeFile_Click();
    void mnuOpenCurr_Click();
    void mnuOpen_Click();
    void mnuUser_Click();
    void cmdClear_Click();
    void cmdQuit_Click();
    void cboYear_Click();
    void cboSpecies_Change();
    void cboSite_Change();
    void addSiteMapEntry(QMenu* menu);
    void showSiteMap();
    void cmdToday_Click();
    void cmdAdd_Click();
    void txtDate_OpenPicker();
    // Editing the records in the grid
    void Grid1_Click();
    void Grid1_DblClick();
    void Grid1_MouseDown(const QPoint& pos);
    void mnuDel_Click();
    void mnuCancel_Click();
    void txtComment_Edit();
    void mnuIncFont_Click();
    void mnuDecFont_Click();
    void mnuUndo_Click();
    // "My Records": every month of the data folder in one window, opened once and kept.
    void mnuMyRecords_Click();

public:
    // Opens a month file chosen elsewhere ("My Records"): asks about unsaved records as clearing does, then
    // loads it as "&Open" would. The file already loaded is only brought to the front.
    void openMonthFile(const QString& path);

public:
    bool Initialize();
    void MakeFileName();
    void CheckForMonthFile();
    bool FindMonthFile(QString& path);
    void ClearSession();
    static void DestroyFile(const QString& fName);
    void SaveLast();
    // c = 1 keeps the window open.
    void ExitProgram(int& c);
    // Sizes the window to what its controls need (at least its resting size), held within the screen.
    // Runs at start, after every font change and when the window moves to another screen.
    void FitToScreen();
    // A file named on the command line: shown read-only in the record viewer, or a box says why not.
    void viewFile(const QString& path);
    QString monthFilePath() const;
    void Form_Resize();
    // The comment editor: one window for every use, so its values carry from one use to the next.
    formEdit* commentEditor();
    QUndoStack* undoStack() const { return m_undo; }
    ElasticWindow* elastic() const { return m_elastic; }
    // The row "Delete Row" will remove: the row right-clicked (or current when the Delete key is pressed).
    int DeleteRow = -1;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The controls, private: tests and tools reach them by objectName.
    // Month-file area
    QComboBox* cboMonth = nullptr;
    QComboBox* cboYear = nullptr;
    QPushButton* cmdChangeFile = nullptr;
    QLabel* lblFileName = nullptr;
    QLabel* Label3 = nullptr; // the data folder
    // Entry area
    QComboBox* cboSpecies = nullptr;
    QLineEdit* txtLatin = nullptr;
    QComboBox* cboSite = nullptr;
    QLineEdit* txtGrid = nullptr;
    QLabel* lblGridInfo = nullptr; // what txtGrid's reference names, for information
    QCheckBox* chkSpecies = nullptr;
    QCheckBox* chkSite = nullptr;
    QLineEdit* txtDate = nullptr;
    QPushButton* cmdToday = nullptr;
    QLineEdit* txtNum = nullptr;
    UpDown* UpDown1 = nullptr;
    QLineEdit* txtComment = nullptr;
    QPushButton* cmdAdd = nullptr;
    // Record area
    QTableView* Grid1 = nullptr;
    QLineEdit* txtUser = nullptr; // never shown
    QLabel* lblNum = nullptr;
    QLabel* lblRare = nullptr;
    QLabel* lblComment = nullptr;
    QuickEntry* m_quick = nullptr; // the quick entry line above the grid
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdQuit = nullptr;
    QMenu* mnuP = nullptr;
    QAction* mnuDel = nullptr;
    QAction* mnuCancel = nullptr;
    QAction* mnuIncFont = nullptr;
    QAction* mnuDecFont = nullptr;
    QAction* mnuUndo = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;

    void buildWindow();
    void buildMenus();
    void wireEntryArea();
    QGroupBox* buildMonthArea();
    QGroupBox* buildEntryArea();
    QWidget* buildRecordArea();
    // Before records are replaced: when some are unsaved, asks the clear question. False = stop.
    bool settleUnsavedRecords();
    // The caption that shows the name of the month file in use.
    void showMonth();
    // After the session read a file: its boxes, then (when it was read) the records as loaded. False when the
    // file could not be read.
    bool afterLoad(const QString& path, const OpenOutcome& opened);
    // The count, the file's name, the columns and the last rows in view, after the set was replaced.
    void showLoaded();
    // The month the month and year lists show, as a month file of this user.
    MonthInUse monthOfLists() const;
    // Saves to the month file in use, asking first when that file exists and the records do not stand for it,
    // and keeping the old version in the backup folder. Reports its own boxes.
    SaveResult saveMonthFile();
    // A journal left by a run that did not end normally: offers its records back. True when they came back.
    bool offerRecovery();
    // The month and year lists follow the month of a month file's name. False, and nothing changed, when the
    // name gives no month and year.
    bool showMonthOfFile(const QString& path);
    // "&Open" once the file is chosen and the records may go: empties the grids and loads it.
    void loadChosenFile(const QString& path);
    void showRecordCount();
    // Adds the record of the entry area through every check, as Add does, but leaves the focus. False when
    // it was refused (the reason told), with mend the box that holds the fault.
    bool addRecord(QWidget*& mend);
    // The quick entry line's record: the entry area with its species, count and comment, added as by Add;
    // a refused record leaves the entry area as it was.
    bool addQuickRecord(const QString& species, const QString& count, const QString& comment);
    void fillPickers();
    // Opens the database when it is not open (a file locked at start is tried again when next needed) and
    // fills the pickers from a fresh opening. On failure shows the reason under failureTitle, unless empty.
    bool ensureDatabase(const QString& failureTitle);
    // Tries a database that was locked at start once more, quietly.
    void retryLockedDatabase();
    // Starts reading the database's lists on another thread, for the pickers filled once the window shows.
    void startReadingLists();
    // Takes the database and fills the pickers from lists read from it.
    bool useReferenceLists(ReferenceLists& lists, const QString& failureTitle);
    void applyUser(const QString& captionPrefix);
    bool askForUser();
    void centreOnScreen();
    void sizeGridColumns();
    void wireGrid();
    bool gridEventFilter(QObject* watched, QEvent* event);
    // Deletes a record, asking first when ask; Enter on the question gives No.
    void deleteRecord(int row, bool ask);
    void changeCount(int row);
    void editRecordComment(int row);
    // Runs the comment editor on text; true when it was closed with Ok.
    bool runCommentEditor(QString& text, bool* edited = nullptr);
    void changeFontSizes(int delta);
    // After a record change: the count label and the columns.
    void recordsEdited();

    std::unique_ptr<SingleInstance> m_instance;
    RecordSession* m_session = nullptr;
    RecordStore* m_store = nullptr; // the session's
    RecordTableModel* m_model = nullptr;
    std::unique_ptr<RefDb> m_db;
    std::future<ReferenceLists> m_startLists; // being read while the window is built and shown
    bool m_dbLocked = false; // the last opening failed on a lock: picker focus tries again
    bool m_closingForGood = false;
    bool m_pickersAfterShow = false;
    // How the last add dialog ended; false at start, kept for the run.
    bool DlgCancelled = false;
    formEdit* m_edit = nullptr;
    QPointer<MyRecordsWindow> m_myRecords;
    QUndoStack* m_undo = nullptr;
    ElasticWindow* m_elastic = nullptr;
    // The window's size apart from what bigger fonts needed: the designed size, or the user's own.
    QSize m_restSize;
    bool m_fitting = false;
    bool m_shownOnce = false;
    QSize m_fitted; // the size the last fit gave
    // The grid shows at least a few rows before the window has to scroll.
    void holdGridRows();
    void holdDateWidth();
    QSize neededSize() const;
    // What the user setup left at its last showing in this run.
    UserSetupState m_userSetup;
};

} // namespace mera
