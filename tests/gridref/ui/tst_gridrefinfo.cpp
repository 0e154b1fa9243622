#include "mainwindow/ui/StartedWindow.h"

#include "gridref/GridRefSummary.h"
#include "main/UserSetupState.h"
#include "main/ui/formUser.h"
#include "refdb/ui/Dialog.h"
#include "support/ui/ModalDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace mera;

// The line beside each grid-reference box: it follows the box, never takes the focus, and leaves the
// box's own checks to decide.
class tst_gridrefinfo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mainWindowFollowsTheSite();
    void addSiteDialogFollowsTyping();
    void userSetupFollowsTyping();
};

namespace {

QLabel* infoOf(QWidget* window)
{
    QLabel* label = test::child<QLabel>(window, "lblGridInfo");
    // Not in the Tab order, and nothing to select in it.
    if (label->focusPolicy() != Qt::NoFocus || label->textInteractionFlags() != Qt::NoTextInteraction)
        qFatal("the grid-reference line can take the focus");
    return label;
}

} // namespace

void tst_gridrefinfo::mainWindowFollowsTheSite()
{
    test::StartedWindow s;
    s.w.show();
    QLabel* info = infoOf(&s.w);
    QCOMPARE(info->text(), QString());
    s.ui.cboSite->setCurrentText(QStringLiteral("My Garden")); // the user's SK123456
    QCOMPARE(s.ui.txtGrid->text(), QStringLiteral("SK123456"));
    QVERIFY2(info->text().startsWith(QStringLiteral("100 m \u00b7 tetrad SK14H \u00b7 53.")), qPrintable(info->text()));
    QVERIFY(info->isVisible());
    s.ui.cboSite->setCurrentText(QString());
    QCOMPARE(info->text(), QString());
}

void tst_gridrefinfo::addSiteDialogFollowsTyping()
{
    test::TestEnv env;
    test::ScriptedMessages boxes;
    Dialog site(kAddNewSite);
    site.show();
    QVERIFY(QTest::qWaitForWindowActive(&site));
    QLabel* info = infoOf(&site);
    QVERIFY(info->isVisible());
    auto* text1 = test::child<QLineEdit>(&site, "Text1");
    auto* text2 = test::child<QLineEdit>(&site, "Text2");
    QTest::keyClicks(text1, QStringLiteral("Mill Pond"));
    QTest::keyClicks(text2, QStringLiteral("tf0"));
    QCOMPARE(info->text(), gridRefSummary(QStringLiteral("TF0")));
    QVERIFY(info->text().startsWith(QStringLiteral("An odd number of digits")));
    // Tab from the reference goes to OK, past the line.
    text2->setFocus();
    QTest::keyClick(text2, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), test::child<QPushButton>(&site, "OKButton"));
    // The designed check takes any number of digits, and still does.
    QTest::mouseClick(test::child<QPushButton>(&site, "OKButton"), Qt::LeftButton);
    QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join(" | ")));
    QCOMPARE(site.result().closed, DialogResult::Closed::byOk);
    QCOMPARE(site.result().Field2, QStringLiteral("TF0"));

    Dialog species(kAddNewSpecies);
    species.show();
    QVERIFY(!infoOf(&species)->isVisible());
}

void tst_gridrefinfo::userSetupFollowsTyping()
{
    test::TestEnv env;
    env.makeDataPath();
    UserSetupState state;
    formUser form(state);
    form.show();
    QLabel* info = infoOf(&form);
    auto* grid = test::child<QLineEdit>(&form, "txtGrid");
    QTest::keyClicks(grid, QStringLiteral("sk5804"));
    QCOMPARE(grid->text(), QStringLiteral("SK5804"));
    QCOMPARE(info->text(), gridRefSummary(QStringLiteral("SK5804")));
    QVERIFY(info->text().startsWith(QStringLiteral("1 km square \u00b7 tetrad SK50X \u00b7 52.64\u00b0 N 1.14\u00b0 W")));
    QTest::keyClick(grid, Qt::Key_Backspace);
    QVERIFY(info->text().startsWith(QStringLiteral("An odd number of digits")));
    grid->clear();
    QCOMPARE(info->text(), QString());
}

QTEST_MAIN(tst_gridrefinfo)
#include "tst_gridrefinfo.moc"
