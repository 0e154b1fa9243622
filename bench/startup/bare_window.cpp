// The yardstick for start-up: the least a Qt Widgets program does to show a main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(1000, 700);
    window.show();
    return application.exec();
}
