#include "main/Program.h"

#include <QApplication>
#include <QMainWindow>

namespace mera {

int runProgram()
{
    QMainWindow window;
    window.show();
    return qApp->exec();
}

} // namespace mera
