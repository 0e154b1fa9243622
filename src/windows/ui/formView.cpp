#include "windows/ui/formView.h"

#include "records/MonthFile.h"
#include "records/RecordStore.h"
#include "records/ui/RecordTableModel.h"
#include "support/ui/Accessibility.h"
#include "support/ui/ElasticWindow.h"
#include "support/ui/FGAutosize.h"
#include "support/ui/FileDialog.h"
#include "support/ui/GridCopy.h"
#include "support/ui/MessageBox.h"
#include "support/ui/ScreenFit.h"
#include "support/ui/Widgets.h"
#include "windows/ui/RecordFindModel.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

namespace mera {

namespace {
QLabel* wrappingLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = named(new QLabel(text, parent), name);
    label->setWordWrap(true);
    return label;
}

const QSize kStartSize(1000, 660);
} // namespace

formView::formView(const QString& dataPath, QWidget* parent)
    : QDialog(parent)
    , m_store(std::make_unique<RecordStore>())
    , m_folder(dataPath)
{
    setObjectName(QStringLiteral("formView"));
    setWindowTitle(QStringLiteral("MERA Record Viewer"));
    setModal(true);
    m_model = new RecordTableModel(m_store.get(), this);
    m_find = new RecordFindModel(m_model, this);
    buildWindow();
    buildMenus();
    Form_Load();
}

formView::~formView() = default;

void formView::showViewer(const QString& dataPath, QWidget* parent)
{
    formView window(dataPath, parent);
    window.exec();
}

void formView::buildWindow()
{
    auto* layout = new QVBoxLayout(this);

    Label4 = wrappingLabel(QStringLiteral("List of Files in the MERA DB Records Folder: Click one & it will Load. OR "
                                          "Use File>Open to Select Files You May Have in Other Folders"),
                           "Label4", this);
    layout->addWidget(Label4);

    auto* middle = new QHBoxLayout;
    File1 = named(new QListWidget(this), "File1");
    File1->setSelectionMode(QAbstractItemView::SingleSelection);
    File1->setMinimumWidth(160);
    File1->setMaximumWidth(260);
    middle->addWidget(File1);

    auto* right = new QVBoxLayout;
    auto* findRow = new QHBoxLayout;
    lblFind = named(new QLabel(QStringLiteral("Show Only Records Containing:"), this), "lblFind");
    txtFind = named(new QLineEdit(this), "txtFind");
    txtFind->setClearButtonEnabled(true);
    txtFind->setToolTip(QStringLiteral("Type text to show only the records that hold it in any column"));
    lblFind->setBuddy(txtFind);
    findRow->addWidget(lblFind);
    findRow->addWidget(txtFind, 1);
    right->addLayout(findRow);

    Grid1 = named(new QTableView(this), "Grid1");
    Grid1->setModel(m_find);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid1->setContextMenuPolicy(Qt::CustomContextMenu);
    Grid1->setWordWrap(false);
    Grid1->verticalHeader()->hide();
    // Headings of selected columns would turn bold and outgrow widths measured in the plain font.
    Grid1->horizontalHeader()->setHighlightSections(false);
    Grid1->verticalHeader()->setDefaultSectionSize(Grid1->fontMetrics().height() + 6);
    // File order until a heading is clicked; a third click on the same heading goes back to it.
    Grid1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    Grid1->horizontalHeader()->setSortIndicatorClearable(true);
    Grid1->setSortingEnabled(true);
    right->addWidget(Grid1, 1);
    middle->addLayout(right, 1);
    layout->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout;
    Label2 = named(new QLabel(QStringLiteral("Number of Records"), this), "Label2");
    Label1 = named(new QLabel(QStringLiteral("0"), this), "Label1");
    Label1->setMinimumWidth(Label1->fontMetrics().horizontalAdvance(QStringLiteral("000000 of 000000")));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label5 =
        named(new QLabel(QStringLiteral("Note: You Cannot Edit Records in this Window. Viewing Only"), this), "Label5");
    Label5->setFont(bold);
    Label5->setWordWrap(true); // on two lines rather than wider than a small screen
    cmdDone = named(new QPushButton(QStringLiteral("Done"), this), "cmdDone");
    cmdDone->setAutoDefault(false);
    bottom->addWidget(Label2);
    bottom->addWidget(Label1);
    bottom->addStretch(1);
    bottom->addWidget(Label5);
    bottom->addStretch(1);
    bottom->addWidget(cmdDone);
    layout->addLayout(bottom);

    Label3 = wrappingLabel(
        QStringLiteral("To Select Data in the Grid, Click on a Cell & Drag Mouse, while holding down the Left Mouse "
                       "Button, to Highlight the Cells you want to Select. Then Right-click to show the Copy Options: "
                       "Tip the Copied Data Will Paste Directly into Excel; Be Sure to Load Excel first Then Copy from "
                       "here and Paste."),
        "Label3", this);
    layout->addWidget(Label3);

    // A file is loaded when it becomes the chosen one, by a click or by the arrow keys.
    connect(File1, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> chosen = File1->selectedItems();
        if (!chosen.isEmpty())
            File1_Click(chosen.constFirst());
    });
    // Enter on the file the list stands on loads it, also when moving there chose nothing.
    connect(File1, &QListWidget::itemActivated, this, &formView::File1_Click);
    connect(cmdDone, &QPushButton::clicked, this, &formView::cmdDone_Click);
    File1->setAccessibleName(QStringLiteral("List of Files in the MERA DB Records Folder"));
    File1->setAccessibleDescription(Label4->text());
    Grid1->setAccessibleName(QStringLiteral("Records"));
    Grid1->setAccessibleDescription(Label3->text());
    for (QToolButton* clear : txtFind->findChildren<QToolButton*>())
        clear->setAccessibleName(QStringLiteral("Clear"));
    nameControlsFromLabels(this);
    connect(txtFind, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_find->setFindText(text);
        showRecordCount();
    });
    connect(Grid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { mnuPop->popup(Grid1->viewport()->mapToGlobal(pos)); });
}

void formView::buildMenus()
{
    const auto action = [this](QMenu* menu, const QString& text, const char* name, void (formView::*slot)()) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    menuBar = named(new QMenuBar(this), "menuBar");
    layout()->setMenuBar(menuBar);
    QMenu* mnufile = named(menuBar->addMenu(QStringLiteral("File")), "mnufile");
    action(mnufile, QStringLiteral("Open"), "mnuOpen", &formView::mnuOpen_Click);
    action(mnufile, QStringLiteral("Exit"), "mnuExit", &formView::mnuExit_Click);

    // Never on the menu bar: it opens over the grid at a right-click.
    mnuPop = named(new QMenu(QStringLiteral("Pop"), this), "mnuPop");
    action(mnuPop, QStringLiteral("Copy Selection"), "mnuCopyS", &formView::mnuCopyS_Click);
    action(mnuPop, QStringLiteral("Copy All"), "mnuCopyAll", &formView::mnuCopyAll_Click);
    action(mnuPop, QStringLiteral("Copy All (With Headings)"), "mnuCopyAllH", &formView::mnuCopyAllH_Click);
}

void formView::Form_Load()
{
    m_loading = true;
    SetGridHeadings(Grid1, RecordTableModel::headings());
    AutoSizeColumns(Grid1, this);
    resize(kStartSize);
    if (!m_elastic)
        m_elastic = new ElasticWindow(this);
    m_elastic->Init(this, 0);
    m_elastic->raiseSmallFonts();
    m_loading = false;
    fillFileList();
}

void formView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    // A window of its own over the main window, not a copy of it: moved down from its corner, within the
    // screen. Once the showing is done, as the window system may still place the window while it is shown.
    cascadeOverParent(this, kStartSize);
    QTimer::singleShot(0, this, [this] { cascadeOverParent(this, kStartSize); });
}

void formView::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void formView::Form_Resize()
{
    if (m_loading || !m_elastic)
        return;
    m_elastic->FormResize(this);
}

void formView::fillFileList()
{
    File1->clear();
    if (m_folder.isEmpty())
        return;
    // Name patterns of QDir match without regard to case: "*.tsv" also lists "MARCH.TSV".
    const QStringList names =
        QDir(m_folder).entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    File1->addItems(names);
}

bool formView::LoadFile(const QString& path)
{
    if (path.isEmpty() || !readRecordFile(*m_store, path)) {
        markLoadedFile();
        return false;
    }
    m_loaded = path;
    markLoadedFile();
    showRecordCount();
    AutoSizeColumns(Grid1, this);
    Grid1->scrollToTop();
    return true;
}

void formView::markLoadedFile()
{
    // The list's highlight names the file the grid shows, also after a file that could not be read.
    const QSignalBlocker quiet(File1);
    const QFileInfo loaded(m_loaded);
    for (int i = 0; i < File1->count(); ++i) {
        if (!m_loaded.isEmpty() && QFileInfo(QDir(m_folder).filePath(File1->item(i)->text())) == loaded) {
            File1->setCurrentRow(i);
            return;
        }
    }
    File1->clearSelection();
    File1->setCurrentItem(nullptr);
}

void formView::showRecordCount()
{
    const int total = m_store->count();
    if (m_find->findText().isEmpty())
        Label1->setText(QString::number(total));
    else
        Label1->setText(QStringLiteral("%1 of %2").arg(m_find->rowCount()).arg(total));
}

void formView::File1_Click(QListWidgetItem* item)
{
    if (!item)
        return;
    if (!LoadFile(QDir(m_folder).filePath(item->text())))
        beep();
}

void formView::mnuOpen_Click()
{
    const QString path = ShowOpenDialog(m_folder, QStringLiteral("TSV Files|*.tsv"), QStringLiteral("*.tsv"));
    if (path.isEmpty())
        return;
    if (!LoadFile(path))
        beep();
}

void formView::mnuCopyS_Click()
{
    copyGridSelection(Grid1);
}

void formView::mnuCopyAll_Click()
{
    copyGridAll(Grid1, false);
}

void formView::mnuCopyAllH_Click()
{
    copyGridAll(Grid1, true);
}

void formView::mnuExit_Click()
{
    close();
}

void formView::cmdDone_Click()
{
    close();
}

} // namespace mera
