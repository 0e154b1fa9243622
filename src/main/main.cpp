#include "main/CommandLine.h"
#include "main/ui/Program.h"

#include <QApplication>
#include <QString>

int main(int argc, char* argv[])
{
    mera::setApplicationIdentity();
    // Help and version must work without a display, so they are answered before any window exists.
    QString fileToView;
    if (const std::optional<int> exitCode = mera::handleCommandLine(argc, argv, &fileToView))
        return *exitCode;
    QApplication application(argc, argv);
    return mera::runProgram(fileToView);
}
