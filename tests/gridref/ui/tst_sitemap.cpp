#include "mainwindow/ui/StartedWindow.h"

#include "gridref/ui/SiteMapWindow.h"
#include "gridref/ui/SquareMapWidget.h"
#include "support/ui/ModalDriver.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

using namespace mera;

class tst_sitemap : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { test::closeLeftoverModals(); }
    void keyShowsTheChosenSite();
    void sitePickersMenuShowsIt();
    void referenceThatNamesNoSquare();
};

namespace {

struct Seen {
    bool shown = false;
    QString text;
    QString marked;
};

// Notes what the site map shows, then closes it.
void watchSiteMap(Seen& seen)
{
    test::whenModal(QStringLiteral("SiteMap"), [&seen](QWidget* window) {
        seen.shown = true;
        seen.text = test::child<QLabel>(window, "lblSite")->text();
        seen.marked = test::child<SquareMapWidget>(window, "picMap")->marked().text();
        window->close();
    });
}

} // namespace

void tst_sitemap::keyShowsTheChosenSite()
{
    test::StartedWindow s;
    s.w.show();
    QVERIFY(QTest::qWaitForWindowActive(&s.w));
    s.ui.cboSite->setCurrentText(QStringLiteral("My Garden"));
    Seen seen;
    watchSiteMap(seen);
    QTest::keyClick(s.ui.cboSite, Qt::Key_M, Qt::ControlModifier);
    QTRY_VERIFY(seen.shown);
    QVERIFY2(seen.text.startsWith(QStringLiteral("My Garden \u00b7 SK123456 \u00b7 100 m \u00b7 tetrad SK14H")),
             qPrintable(seen.text));
    QCOMPARE(seen.marked, QStringLiteral("SK123456"));
    QVERIFY(s.boxes.shown().isEmpty());
}

void tst_sitemap::sitePickersMenuShowsIt()
{
    test::StartedWindow s;
    s.w.show();
    QVERIFY(QTest::qWaitForWindowActive(&s.w));
    s.ui.cboSite->setCurrentText(QStringLiteral("My Garden"));
    QLineEdit* edit = s.ui.cboSite->lineEdit();
    Seen seen;
    watchSiteMap(seen);
    // The picker's own menu (Cut, Copy, Paste…) gains the entry at its end.
    bool chosen = false;
    QTimer::singleShot(0, [&chosen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction* map = menu->findChild<QAction*>(QStringLiteral("mnuSiteMap"));
        QVERIFY(map);
        QCOMPARE(menu->actions().constLast(), map);
        QVERIFY(map->text().startsWith(QStringLiteral("Show Site on &Map")));
        map->trigger();
        menu->close();
        chosen = true;
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &event);
    QTRY_VERIFY(chosen);
    QTRY_VERIFY(seen.shown);
    QCOMPARE(seen.marked, QStringLiteral("SK123456"));
}

void tst_sitemap::referenceThatNamesNoSquare()
{
    SiteMapWindow window(QStringLiteral("Far Away"), QStringLiteral("SU1234"));
    QCOMPARE(test::child<QLabel>(&window, "lblSite")->text(),
             QStringLiteral("Far Away \u00b7 SU1234 \u00b7 Outside the recording area (SK, SP and TF)"));
    QVERIFY(!test::child<SquareMapWidget>(&window, "picMap")->marked().isValid());
    SiteMapWindow none{QString(), QString()};
    QCOMPARE(test::child<QLabel>(&none, "lblSite")->text(), QStringLiteral("No site chosen"));
}

QTEST_MAIN(tst_sitemap)
#include "tst_sitemap.moc"
