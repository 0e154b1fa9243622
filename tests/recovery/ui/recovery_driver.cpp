// A copy of the program for the recovery test: starts the main window in the folders under the root given,
// adds records through the entry area on a fixed day, says so, and waits to be killed.
#include "main/ui/formData.h"
#include "support/AppPaths.h"
#include "support/Clock.h"
#include "support/ui/MainControls.h"
#include "support/ui/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

using namespace mera;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 3)
        return 2;
    const QString root = QString::fromLocal8Bit(argv[1]);
    const int records = QByteArray(argv[2]).toInt();
    AppPaths::setDocumentsDir(root + QStringLiteral("/Documents"));
    AppPaths::setProgramDir(root + QStringLiteral("/program"));
    AppPaths::setLockDir(root + QStringLiteral("/lock"));
    Clock::setFixed(QDateTime(QDate(2012, 3, 5), QTime(10, 30)));
    setMessageHandler([](const Message& message) {
        std::fprintf(stderr, "box: %s\n", qPrintable(message.text));
        return Answer::No;
    });

    formData window;

    const test::MainControls ui(window);
    if (!window.Form_Load())
        return 3;
    window.show();
    ui.cboSpecies->setCurrentText(QStringLiteral("Robin"));
    ui.cboSite->setCurrentText(QStringLiteral("Ashwick Wood"));
    ui.txtDate->setText(QStringLiteral("05/03/2012"));
    for (int i = 0; i < records; ++i) {
        ui.txtComment->setText(QStringLiteral("bird %1").arg(i + 1));
        ui.cmdAdd->click();
    }
    std::printf("added %d\n", int(window.Grid2().count()));
    std::fflush(stdout);
    return application.exec();
}
