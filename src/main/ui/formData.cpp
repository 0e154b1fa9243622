/*
 * Builds the recorder's main window and starts the program. The constructor creates the record
 * session first, then builds the month, entry and record areas inside a scroll area, then the
 * menus, then the wiring of the entry area and grid, in that order. buildWindow adds the month
 * area before the record area, and that order matters: buildRecordArea connects the month area's
 * button and year list to their slots. runProgram sets the style, builds the window, lets
 * Form_Load decide whether to go on, shows the window, opens the database and enters the event
 * loop.
 */
#include "main/ui/formData.h"

#include "main/ui/Program.h"

#include "export/ui/ExportRun.h"
#include "gridref/ui/GridRefInfoLabel.h"

#include "main/Startup.h"
#include "support/ui/DesktopIdentity.h"
#include "main/ui/QuickEntry.h"
#include "main/ui/StartupStyle.h"
#include "main/ui/UpDown.h"
#include "records/RecordStore.h"
#include "records/ui/RecordGridDelegate.h"
#include "records/ui/RecordTableModel.h"
#include "refdb/RefDb.h"
#include "refdb/ui/AddEntry.h"
#include "refdb/ui/ImportSites.h"
#include "support/AppState.h"
#include "support/ui/Accessibility.h"
#include "support/ui/KeepEndInView.h"
#include "support/ui/MessageBox.h"
#include "support/ui/UniformRowHeader.h"
#include "support/ui/WidgetMessageBox.h"
#include "support/ui/Widgets.h"
#include "windows/ui/formAbb.h"
#include "library/SpeciesOrder.h"
#include "library/ui/MyRecordsWindow.h"
#include "windows/ui/formView.h"
#include "windows/ui/frmSplash.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace mera {

namespace {
// The buddy lets a screen reader name the field by its label.
QLabel* fieldLabel(const QString& text, const char* name, QWidget* parent, QWidget* buddy = nullptr)
{
    // The label's font is made bold.
    auto* label = named(new QLabel(text, parent), name);
    label->setBuddy(buddy);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// An empty tip leaves the button without a tooltip.
QPushButton* button(const QString& caption, const char* name, const QString& tip, QWidget* parent)
{
    // "&&" shows as one "&"; a single "&" marks the access key.
    auto* b = named(new QPushButton(caption, parent), name);
    QFont font = b->font();
    font.setBold(true);
    b->setFont(font);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

// The window's scrolled contents ask only for their minimum: the grid takes whatever height is left, and
// the scroll area's bars show only when even the minimum does not fit.
class ScrolledContents : public QWidget {
public:
    using QWidget::QWidget;
    // The scroll area sizes its widget from this hint, so asking only for the minimum keeps the
    // contents from claiming their preferred height.
    QSize sizeHint() const override { return minimumSizeHint(); }
    int heightForWidth(int width) const override
    {
        // Without a layout this falls back to QWidget's own answer.
        return layout() ? layout()->minimumHeightForWidth(width) : QWidget::heightForWidth(width);
    }
};

// As with button, an empty tip sets no tooltip.
QLineEdit* textBox(const char* name, const QString& tip, QWidget* parent)
{
    auto* box = named(new QLineEdit(parent), name);
    if (!tip.isEmpty())
        box->setToolTip(tip);
    return box;
}
} // namespace

// m_store is taken from m_session, so m_session must be declared before it in the class, as it is.
formData::formData(QWidget* parent)
    : QMainWindow(parent)
    , m_session(new RecordSession(this))
    , m_store(&m_session->store())
{
    setObjectName(QStringLiteral("formData"));
    setWindowTitle(QStringLiteral("MERA Recorder"));
    // The store gets the same name as the Grid2 accessor.
    m_store->setObjectName(QStringLiteral("Grid2"));
    // The widgets are built first, then the menus, then the wiring that connects the controls
    // already made.
    buildWindow();
    buildMenus();
    wireEntryArea();
    wireGrid();
    // Stores, not shown; named so that nothing is ever announced by its design caption.
    chkSpecies->setAccessibleName(QStringLiteral("Species Verified"));
    chkSite->setAccessibleName(QStringLiteral("Location Verified"));
    UpDown1->setAccessibleName(QStringLiteral("Spin Buttons"));
    // Runs last, once every control and label in the window exists.
    nameControlsFromLabels(this);
}

formData::~formData() = default;

void formData::buildWindow()
{
    // On a screen too small for the controls at their size (a large scale, the largest fonts) the window
    // stays within the screen and its contents scroll, each control whole; otherwise no bar shows.
    m_scroll = named(new QScrollArea(this), "scrollArea");
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The contents follow the viewport's size; with ScrolledContents asking only for its minimum,
    // scroll bars appear only below that minimum.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFocusPolicy(Qt::NoFocus); // Tab goes to the controls, not to the frame round them
    // ScrolledContents rather than a plain QWidget, so that the minimum-size hints above apply.
    m_content = new ScrolledContents(m_scroll);
    auto* layout = new QVBoxLayout(m_content);
    layout->addWidget(buildMonthArea());
    layout->addWidget(buildEntryArea());
    // Stretch 1 gives the record area, and so the grid, all the height the two group boxes do not
    // need.
    layout->addWidget(buildRecordArea(), 1);
    m_scroll->setWidget(m_content);
    setCentralWidget(m_scroll);

    // Tab follows the work of one record; the boxes that only show looked-up values are skipped.
    const QList<QWidget*> order{cboSpecies, cboSite, txtDate,  txtNum,  txtComment, cmdAdd,  cmdToday,
                                Grid1,      cmdSave, cmdClear, cmdQuit, cboMonth,   cboYear, cmdChangeFile};
    // Each widget is chained to the one before it: the 14 widgets give 13 calls, cboSpecies to
    // cboSite, cboSite to txtDate, and so on to cboYear then cmdChangeFile.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QGroupBox* formData::buildMonthArea()
{
    // Created without a parent; adding it to the layout later gives it one.
    auto* frame = named(new QGroupBox(QStringLiteral("Choose the Month and Year File To Save To:")), "Frame2");
    auto* grid = new QGridLayout(frame);

    cboMonth = named(new QComboBox(frame), "cboMonth");
    cboMonth->setToolTip(QStringLiteral("Select a Month for the Records"));
    cboYear = named(new QComboBox(frame), "cboYear");
    cboYear->setToolTip(QStringLiteral("Select A Year for the Rocords"));
    // Wide enough for the longest name the list holds now (December once a past year is chosen).
    cboMonth->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cboYear->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Minimum lets a list grow past its hint but not shrink below it, and Fixed holds its height.
    for (QComboBox* list : {cboMonth, cboYear})
        list->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    cmdChangeFile = button(QStringLiteral("<< Use This Month && Year to Save To"), "cmdChangeFile",
                           QStringLiteral("Click to Select a Different Month (and or Year) from the Default to Save "
                                          "Your Data"),
                           frame);
    // Placeholder text reserves the label's width until a file name is shown.
    lblFileName = named(new QLabel(QString(29, QLatin1Char('x')), frame), "lblFileName");
    lblFileName->setToolTip(QStringLiteral("File Name the Data Will be Saved To"));
    lblFileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label3 = named(new QLabel(frame), "Label3");
    Label3->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* spareLabel3 = named(new QLabel(frame), "Label3");
    spareLabel3->hide();

    // The caption spans both rows at the left, beside the Month and Year captions and their lists.
    grid->addWidget(fieldLabel(QStringLiteral("Enter Records For:"), "Label2", frame), 0, 0, 2, 1);
    grid->addWidget(fieldLabel(QStringLiteral("Month"), "Label2", frame, cboMonth), 0, 1);
    grid->addWidget(fieldLabel(QStringLiteral("Year"), "Label2", frame, cboYear), 0, 2);
    grid->addWidget(cboMonth, 1, 1);
    grid->addWidget(cboYear, 1, 2);
    // The button spans columns 3 and 4, kept left, and column 4 takes the spare width (see
    // setColumnStretch below).
    grid->addWidget(cmdChangeFile, 1, 3, 1, 2, Qt::AlignLeft);
    // The file's name and folder on a line of their own, so that large text still fits a small screen.
    auto* saving = new QHBoxLayout;
    saving->addWidget(fieldLabel(QStringLiteral("Saving Data As"), "Label1", frame, lblFileName));
    saving->addWidget(lblFileName, 1);
    saving->addWidget(fieldLabel(QStringLiteral("Saving Data To:"), "Label5", frame, Label3));
    saving->addWidget(Label3, 1);
    // The file-name line spans all five columns, under both rows.
    grid->addLayout(saving, 2, 0, 1, 5);
    grid->addWidget(spareLabel3, 3, 0);
    grid->setColumnStretch(4, 1);
    return frame;
}

QGroupBox* formData::buildEntryArea()
{
    auto* frame = named(new QGroupBox(QStringLiteral("Enter Data Here")), "Frame1");
    auto* grid = new QGridLayout(frame);

    cboSpecies = named(new QComboBox(frame), "cboSpecies");
    cboSpecies->setEditable(true);
    // NoInsert: text typed into the box is never added to the list of choices.
    cboSpecies->setInsertPolicy(QComboBox::NoInsert);
    cboSpecies->setToolTip(QStringLiteral("Use down arrow to list Species, or start typing species name"));
    cboSpecies->setMinimumContentsLength(16);
    // The box's width comes from 16 characters rather than from its longest item, so a long list
    // does not widen the window.
    cboSpecies->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    txtLatin =
        textBox("txtLatin", QStringLiteral("Show the Latin Name Corresponding to the Selected Vernacular Name"), frame);
    txtLatin->setReadOnly(true);
    // Tab skips the box, but a click still focuses it, so its value can be selected.
    txtLatin->setFocusPolicy(Qt::ClickFocus);
    cboSite = named(new QComboBox(frame), "cboSite");
    cboSite->setEditable(true);
    cboSite->setInsertPolicy(QComboBox::NoInsert);
    cboSite->setToolTip(QStringLiteral("Use down arrow to list sites, or start typing location name"));
    cboSite->setMinimumContentsLength(16);
    cboSite->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    txtGrid =
        textBox("txtGrid", QStringLiteral("Show the Grid Reference Corresponding to the Selected Location"), frame);
    // Filled from the sites table only: not by typing, pasting or dropping either.
    txtGrid->setReadOnly(true);
    txtGrid->setFocusPolicy(Qt::ClickFocus);
    lblGridInfo = named(new GridRefInfoLabel(txtGrid, frame), "lblGridInfo");
    // The verified flags are stores for the record builder, not something to tick.
    chkSpecies = named(new QCheckBox(QStringLiteral("Check1"), frame), "chkSpecies");
    chkSite = named(new QCheckBox(QStringLiteral("Check1"), frame), "chkSite");
    chkSpecies->hide();
    chkSite->hide();
    txtDate = textBox("txtDate",
                      QStringLiteral("Double-click or right-click to pick from Calendar, or type a date (dd/mm/yyyy)"),
                      frame);
    // The line edit's own menu is turned off, so a right-click reaches the calendar that the
    // tooltip offers.
    txtDate->setContextMenuPolicy(Qt::NoContextMenu);
    holdDateWidth();
    cmdToday = button(QStringLiteral("Set Date to Today"), "cmdToday", QString(), frame);
    txtNum = textBox("txtNum", QStringLiteral("Use Spin buttons OR type the number"), frame);
    // A new record counts 1 unless it is changed.
    txtNum->setText(QStringLiteral("1"));
    UpDown1 = named(new UpDown(txtNum, frame), "UpDown1");
    UpDown1->setToolTip(QStringLiteral("Up arrow to Increase the number or Down arrow to Decrease"));
    txtComment = textBox("txtComment", QStringLiteral("Double Click OR Press F2 to open Easy Edit Window"), frame);
    cmdAdd = button(QStringLiteral("&Add"), "cmdAdd", QStringLiteral("Add the current data to the grid"), frame);
    cmdAdd->setDefault(true);

    grid->addWidget(fieldLabel(QStringLiteral("Vernacular Name"), "Label1", frame, cboSpecies), 0, 0);
    grid->addWidget(cboSpecies, 1, 0);
    grid->addWidget(fieldLabel(QStringLiteral("Latin Name"), "Label1", frame, txtLatin), 0, 1);
    grid->addWidget(txtLatin, 1, 1);
    grid->addWidget(fieldLabel(QStringLiteral("Location"), "Label1", frame, cboSite), 0, 2);
    grid->addWidget(cboSite, 1, 2);
    grid->addWidget(fieldLabel(QStringLiteral("Grid Reference"), "Label1", frame, txtGrid), 0, 3);
    grid->addWidget(txtGrid, 1, 3);
    grid->addWidget(chkSpecies, 2, 0);
    grid->addWidget(chkSite, 2, 2);
    grid->addWidget(lblGridInfo, 2, 3);

    grid->addWidget(fieldLabel(QStringLiteral("Date of Sighting"), "Label2", frame, txtDate), 3, 0);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(txtDate, 1);
    dateRow->addWidget(cmdToday);
    grid->addLayout(dateRow, 4, 0);
    grid->addWidget(fieldLabel(QStringLiteral("Number"), "Label2", frame, txtNum), 3, 1);
    auto* numRow = new QHBoxLayout;
    numRow->setSpacing(2);
    // Ten zeros in the box's font at build time cap its width.
    txtNum->setMaximumWidth(txtNum->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    numRow->addWidget(txtNum, 1);
    numRow->addWidget(UpDown1);
    // The trailing stretch keeps the arrows against the number box instead of spreading them out.
    numRow->addStretch(1);
    grid->addLayout(numRow, 4, 1);
    grid->addWidget(fieldLabel(QStringLiteral("Comments"), "Label2", frame, txtComment), 3, 2);
    grid->addWidget(txtComment, 4, 2);
    grid->addWidget(cmdAdd, 4, 3);
    auto* hint = named(
        new QLabel(QStringLiteral("For a list of Site Abbreviations, see Help>Show Abbreviations"), frame), "Label6");
    grid->addWidget(hint, 5, 0, 1, 4);
    // Columns 0 to 2 get stretch 2 and column 3 gets 1: 70 spare pixels split as 20, 20, 20 and
    // 10.
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, c == 3 ? 1 : 2);
    return frame;
}

QWidget* formData::buildRecordArea()
{
    auto* area = new QWidget;
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);

    m_quick = new QuickEntry(area);
    layout->addWidget(m_quick);
    Grid1 = named(new QTableView(area), "Grid1");
    Grid1->setVerticalHeader(new UniformRowHeader(Grid1));
    // The model is parented to the window, not to the grid.
    m_model = new RecordTableModel(m_store, this);
    Grid1->setModel(m_model);
    Grid1->setItemDelegate(new RecordGridDelegate(Grid1));
    // Selecting a row must not embolden (and so cut) the headings.
    Grid1->horizontalHeader()->setHighlightSections(false);
    Grid1->horizontalHeader()->setStretchLastSection(true);
    Grid1->setToolTip(QStringLiteral("Select a row and right-click to delete that row"));
    Grid1->setAccessibleName(QStringLiteral("Records"));
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells never start editing on their own; the labels below tell the user to double-click
    // instead.
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control; the arrows move within it.
    Grid1->setTabKeyNavigation(false);
    // Every row is the font's height plus 6 pixels, and the row header itself is hidden.
    Grid1->verticalHeader()->setDefaultSectionSize(Grid1->fontMetrics().height() + 6);
    Grid1->verticalHeader()->hide();
    // The view emits customContextMenuRequested instead of showing a menu itself.
    Grid1->setContextMenuPolicy(Qt::CustomContextMenu);
    holdGridRows();
    // Not kept in a member: the grid is passed to it and nothing here refers to it again.
    new KeepEndInView(Grid1);
    layout->addWidget(Grid1, 1);

    txtUser = named(new QLineEdit(area), "txtUser");
    // Hidden and kept out of focus, so Tab never lands on it.
    txtUser->hide();
    txtUser->setFocusPolicy(Qt::NoFocus);
    txtUser->setAccessibleName(QStringLiteral("User Name"));

    auto* countRow = new QHBoxLayout;
    countRow->addWidget(fieldLabel(QStringLiteral("No. of Records"), "Label2", area));
    lblNum = named(new QLabel(QStringLiteral("0"), area), "lblNum");
    lblNum->setToolTip(QStringLiteral("Shows the Total Number of Records in the Grid"));
    lblNum->setMinimumWidth(60);
    countRow->addWidget(lblNum);
    lblRare = named(
        new QLabel(QStringLiteral("Species Highlighted in Red MUST be Substantiated by a MERA Report Form"), area),
        "lblRare");
    // Its own palette rather than a style sheet: a style sheet brings a style of its own to build.
    QPalette rare = lblRare->palette();
    rare.setColor(QPalette::WindowText, Qt::red);
    lblRare->setPalette(rare);
    countRow->addWidget(lblRare, 1);
    layout->addLayout(countRow);

    auto* label4 = named(new QLabel(QStringLiteral("To Edit Species Number, First Change the Number in the Number Text "
                                                   "Box to the Desired Value, and then Double Click in the Number Cell "
                                                   "for the Species"),
                                    area),
                         "Label4");
    label4->setWordWrap(true);
    layout->addWidget(label4);
    lblComment = named(
        new QLabel(QStringLiteral("To Edit Comments Select the Comments Cell and Double Click OR Press F2"), area),
        "lblComment");
    layout->addWidget(lblComment);

    auto* buttons = new QHBoxLayout;
    cmdSave = button(QStringLiteral("&Save Records for Email"), "cmdSave",
                     QStringLiteral("Saves the records in the grid for emailing to MERA"), area);
    cmdClear = button(QStringLiteral("&Clear && Start New  Records"), "cmdClear", QString(), area);
    cmdQuit = button(QStringLiteral("&Quit"), "cmdQuit", QStringLiteral("Quit the program"), area);
    // The platform's own keys for saving and quitting, beside the access keys.
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, cmdSave, &QPushButton::click);
    connect(new QShortcut(QKeySequence::Quit, this), &QShortcut::activated, cmdQuit, &QPushButton::click);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClear);
    buttons->addStretch(1);
    buttons->addWidget(cmdQuit);
    layout->addLayout(buttons);

    // The slots are connected after the buttons exist.
    connect(cmdSave, &QPushButton::clicked, this, &formData::cmdSave_Click);
    connect(cmdClear, &QPushButton::clicked, this, &formData::cmdClear_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &formData::cmdQuit_Click);
    // cmdChangeFile and cboYear come from buildMonthArea, which buildWindow runs before this
    // method.
    connect(cmdChangeFile, &QPushButton::clicked, this, &formData::cmdChangeFile_Click);
    // currentTextChanged fires on any change of the current text, including when code fills or
    // changes the list, not only when the user picks a year.
    connect(cboYear, &QComboBox::currentTextChanged, this, &formData::cboYear_Click);
    return area;
}

void formData::buildMenus()
{
    // Returns the new action so that each caller can connect it.
    const auto action = [](QMenu* menu, const QString& text, const char* name) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    QMenu* mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    connect(action(mnuFile, QStringLiteral("Input &User Name"), "mnuUser"), &QAction::triggered, this,
            &formData::mnuUser_Click);
    connect(action(mnuFile, QStringLiteral("Open Current Month"), "mnuOpenCurr"), &QAction::triggered, this,
            &formData::mnuOpenCurr_Click);
    connect(action(mnuFile, QStringLiteral("&Open"), "mnuOpen"), &QAction::triggered, this, &formData::mnuOpen_Click);
    connect(action(mnuFile, QStringLiteral("&Export..."), "mnuExport"), &QAction::triggered, this,
            [this] { runExport(recordsToExport(), app().DataPath, this); });
    QAction* csv = action(mnuFile, QStringLiteral("Open Old &CSV File"), "mnuCSV");
    // The action stays in the menu and keeps its name, but it is never shown.
    csv->setVisible(false);

    // Taking back record changes is ours, beyond the designed menus: a window shortcut, and an entry below
    // the grid's pop-up menu that names what it takes back.
    mnuUndo = new QAction(QStringLiteral("&Undo"), this);
    mnuUndo->setObjectName(QStringLiteral("mnuUndo"));
    mnuUndo->setShortcut(QKeySequence::Undo);
    // Disabled at start.
    mnuUndo->setEnabled(false);
    // Added to the window itself, so its shortcut works wherever the focus is in the window.
    addAction(mnuUndo);
    connect(mnuUndo, &QAction::triggered, this, &formData::mnuUndo_Click);

    QMenu* mnuCustom = menuBar()->addMenu(QStringLiteral("C&ustomize"));
    mnuCustom->setObjectName(QStringLiteral("mnuCustom"));
    // A database locked at start is tried again first; the menu's own box tells when it still cannot open.
    connect(action(mnuCustom, QStringLiteral("Add Site"), "mnuAddSite"), &QAction::triggered, this, [this] {
        retryLockedDatabase();
        mnuAddSite_Click(m_db.get(), cboSite, DlgCancelled, this);
        m_quick->listsChanged();
    });
    connect(action(mnuCustom, QStringLiteral("Add Species"), "mnuAddSpecies"), &QAction::triggered, this, [this] {
        retryLockedDatabase();
        mnuAddSpecies_Click(m_db.get(), cboSpecies, DlgCancelled, this);
        m_quick->listsChanged();
    });
    connect(action(mnuCustom, QStringLiteral("Import Sites\u2026"), "mnuImportSites"), &QAction::triggered, this,
            [this] {
                retryLockedDatabase();
                mnuImportSites_Click(m_db.get(), cboSite, this);
                m_quick->listsChanged();
            });
    mnuIncFont = action(mnuCustom, QStringLiteral("Increase Font Size"), "mnuIncFont");
    mnuDecFont = action(mnuCustom, QStringLiteral("Decrease Font Size"), "mnuDecFont");
    connect(mnuIncFont, &QAction::triggered, this, &formData::mnuIncFont_Click);
    connect(mnuDecFont, &QAction::triggered, this, &formData::mnuDecFont_Click);

    // The pop-up never stands on the menu bar; it opens over the record grid.
    mnuP = new QMenu(QStringLiteral("Popup"), this);
    mnuP->setObjectName(QStringLiteral("mnuP"));
    mnuDel = action(mnuP, QStringLiteral("Delete Row"), "mnuDel");
    mnuCancel = action(mnuP, QStringLiteral("Cancel Delete"), "mnuCancel");
    connect(mnuDel, &QAction::triggered, this, &formData::mnuDel_Click);
    connect(mnuCancel, &QAction::triggered, this, &formData::mnuCancel_Click);
    mnuP->addSeparator();
    // The same mnuUndo action as the window's shortcut, so its text and enabled state are shared
    // with it.
    mnuP->addAction(mnuUndo);

    QMenu* mnuV = menuBar()->addMenu(QStringLiteral("&View"));
    mnuV->setObjectName(QStringLiteral("mnuV"));
    connect(action(mnuV, QStringLiteral("View Records"), "mnuViewer"), &QAction::triggered, this,
            [this] { formView::showViewer(app().DataPath, this); });
    connect(action(mnuV, QStringLiteral("My Records"), "mnuMyRecords"), &QAction::triggered, this,
            &formData::mnuMyRecords_Click);

    QMenu* mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    connect(action(mnuHelp, QStringLiteral("Show Abbreviations"), "mnuAbb"), &QAction::triggered, this,
            [this] { formAbb::showAbbreviations(this); });
    connect(action(mnuHelp, QStringLiteral("About"), "mnuAbout"), &QAction::triggered, this,
            [this] { frmSplash::showAbout(this); });
}

void formData::mnuMyRecords_Click()
{
    // m_myRecords is a QPointer: if that window is destroyed, it reads as null and a new window is
    // built on the next use.
    if (!m_myRecords) {
        // The species list gives the British List order; without the database every verified name counts.
        ensureDatabase(QString());
        const QStringList order = m_db ? referenceSpeciesOrder(*m_db) : QStringList();
        // The month files read for the quick entry's notes since the start, rather than read again.
        std::shared_ptr<RecordLibrary> library = m_quick ? m_quick->monthFiles(app().DataPath) : nullptr;
        m_myRecords = library ? new MyRecordsWindow(std::move(library), order, this)
                              : new MyRecordsWindow(app().DataPath, order, this);
        m_myRecords->setOpenMonthHook([this](const QString& path) { openMonthFile(path); });
        m_myRecords->setExportHook([this] {
            // The records to export are fetched from the window when the export asks for them, so
            // whatever it shows at that time is used.
            runLibraryExport(
                m_myRecords->library(), [this] { return m_myRecords->shownRecords(); }, app().DataPath, m_myRecords);
        });
    }
    // A window built on an earlier use is only shown again and brought to the front.
    m_myRecords->show();
    m_myRecords->raise();
    m_myRecords->activateWindow();
}

int runProgram(const QString& fileToView)
{
    // Runs before any widget is made.
    installWidgetMessageBoxes();
    // Set before any widget exists, so every window draws with it from the start.
    QApplication::setStyle(new StartupStyle);
    // The window lives on this function's stack until exec returns.
    formData window;
    setDesktopIdentityOnceShown(&window);
    // Must come before Form_Load, which checks the flag to leave the pickers for later.
    window.fillPickersAfterShow();
    // When Form_Load says the program must end, the window is never shown and the event loop never
    // starts.
    if (!window.Form_Load())
        return 0;
    window.show();
    // Only after show, as the name of the call requires.
    window.openDatabaseWhenShown();
    if (!fileToView.isEmpty())
        QTimer::singleShot(0, &window, [&window, fileToView] { window.viewFile(fileToView); });
    return qApp->exec();
}

} // namespace mera
