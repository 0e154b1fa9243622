// A second start-up yardstick, for information: a bare main window that draws text, with a menu bar of
// four menus and one label. It pays what any window with text pays (the system's font setup, the first
// fonts, the menu bar's question to the session bus), which the bare window never does.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Text window"));
    for (const char* title : {"&File", "&Custom", "&View", "&Help"})
        window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
    window.setCentralWidget(new QLabel(QStringLiteral("Enter Data Here")));
    window.resize(1000, 700);
    window.show();
    return application.exec();
}
