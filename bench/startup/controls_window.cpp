// The start-up yardstick for "ready": a plain main window holding the controls the program's window holds (two
// editable pickers filled with as many names as the shipped list and sites, the text boxes, a grid of records
// with its headings, buttons, a status bar and the four menus), filled from lists already in memory.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Controls window"));
    for (const char* title : {"&File", "&Custom", "&View", "&Help"})
        window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    auto* entry = new QGroupBox(QStringLiteral("Enter Data Here"));
    auto* grid = new QGridLayout(entry);
    QComboBox* pickers[2];
    for (int i = 0; i < 2; ++i) {
        pickers[i] = new QComboBox;
        pickers[i]->setEditable(true);
        pickers[i]->setInsertPolicy(QComboBox::NoInsert);
        pickers[i]->setMinimumContentsLength(16);
        grid->addWidget(new QLabel(i ? QStringLiteral("Location") : QStringLiteral("Vernacular Name")), 0, i * 2);
        grid->addWidget(pickers[i], 1, i * 2);
        grid->addWidget(new QLineEdit, 1, i * 2 + 1);
        grid->addWidget(new QCheckBox(QStringLiteral("Check1")), 2, i * 2);
    }
    for (int i = 0; i < 3; ++i)
        grid->addWidget(new QLineEdit, 3, i);
    for (const char* caption : {"Add", "Today", "Save", "Clear", "Quit", "Change File"})
        grid->addWidget(new QPushButton(QString::fromLatin1(caption)), 4, grid->columnCount());
    layout->addWidget(entry);
    auto* model = new QStandardItemModel(0, 8, &window);
    model->setHorizontalHeaderLabels({"Species", "Latin", "Site", "Grid Ref", "Date", "Number", "Recorder",
                                      "Comments"});
    auto* records = new QTableView;
    records->setModel(model);
    layout->addWidget(records);
    window.setCentralWidget(central);
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.resize(1000, 700);
    window.show();
    // The pickers filled once the window is up, as the program does, with names of the shipped lists' lengths.
    QMetaObject::invokeMethod(
        &window,
        [&] {
            for (int i = 0; i < 2; ++i) {
                QStringList names;
                for (int n = 0; n < (i ? 150 : 640); ++n)
                    names << QStringLiteral("Name number %1 of the list").arg(n);
                pickers[i]->addItems(names);
                pickers[i]->setCurrentIndex(-1);
            }
        },
        Qt::QueuedConnection);
    return application.exec();
}
