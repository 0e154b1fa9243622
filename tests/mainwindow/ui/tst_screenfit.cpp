// The main window on the screen it is started on: CTest runs this suite once per screen size and scale
// (tests/data/screens), so every case below holds on each of them.
#include "mainwindow/ui/StartedWindow.h"
#include "support/ElasticLimits.h"
#include "windows/ui/formView.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTest>

using namespace mera;

namespace {

QString describe(const QWidget* w)
{
    return w->objectName() + QLatin1Char('(') + QString::fromLatin1(w->metaObject()->className()) +
           QStringLiteral(") ");
}

// Controls that cannot show all of their text at the size the layout gave them.
QStringList cutTexts(QWidget* window)
{
    QStringList cut;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        const QSize size = w->size();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty() || label->pixmap().cacheKey() != 0)
                continue;
            const QSize hint = label->sizeHint();
            const bool fits = label->wordWrap() ? size.height() >= label->heightForWidth(size.width())
                                                : size.width() >= hint.width() && size.height() >= hint.height();
            if (!fits)
                cut << describe(w) + label->text() + QStringLiteral(" in ") +
                           QStringLiteral("%1x%2, needs %3x%4")
                               .arg(size.width())
                               .arg(size.height())
                               .arg(hint.width())
                               .arg(label->wordWrap() ? label->heightForWidth(size.width()) : hint.height());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->isEditable())
                continue; // a text box: long names scroll inside it
            // Every entry of the list must fit, as any may be chosen.
            QStyleOptionComboBox option;
            option.initFrom(combo);
            int widest = 0;
            for (int i = 0; i < combo->count(); ++i)
                widest = std::max(widest, combo->fontMetrics().boundingRect(combo->itemText(i)).width());
            const QSize needed = combo->style()->sizeFromContents(
                QStyle::CT_ComboBox, &option, QSize(widest, combo->fontMetrics().height()), combo);
            if (size.width() < needed.width() || size.height() < combo->minimumSizeHint().height())
                cut << describe(w) + combo->currentText() + QStringLiteral(" in %1, needs %2")
                                                                 .arg(size.width())
                                                                 .arg(needed.width());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->text().isEmpty())
                continue;
            const QSize hint = button->minimumSizeHint();
            if (size.width() < hint.width() || size.height() < hint.height())
                cut << describe(w) + button->text();
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (qobject_cast<QComboBox*>(w->parentWidget()))
                continue;
            QStyleOptionFrame option;
            option.initFrom(edit);
            const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() - 4;
            if (size.height() < edit->minimumSizeHint().height() ||
                edit->fontMetrics().horizontalAdvance(edit->text()) > room)
                cut << describe(w) + edit->text() + QStringLiteral(" in %1x%2").arg(size.width()).arg(size.height());
        }
    }
    return cut;
}

QString rectText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

struct Shown : test::StartedWindow {
    Shown()
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QTest::qWait(20);
    }
    QRect available() const { return w.screen()->availableGeometry(); }
    void stepFont(QAction* action, int times)
    {
        for (int i = 0; i < times; ++i)
            action->trigger();
        settle();
    }
    // The grid's own rows in view: the height its records have to show in.
    int rowsInView() const
    {
        return ui.Grid1->viewport()->height() / ui.Grid1->verticalHeader()->defaultSectionSize();
    }
};

} // namespace

class tst_screenfit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void withinTheScreenAtEveryFontStep();
    void everyTextWholeAtEveryFontStep_data();
    void everyTextWholeAtEveryFontStep();
    void addedRowWhollyVisible_data();
    void addedRowWhollyVisible();
    void viewerSitsOverTheMainWindow();
    void screenshot();
};

void tst_screenfit::initTestCase()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    qInfo("screen %s at %.2fx", qPrintable(rectText(screen->geometry())), screen->devicePixelRatio());
}

void tst_screenfit::withinTheScreenAtEveryFontStep()
{
    Shown s;
    const QRect start = s.w.frameGeometry();
    const QSize startSize = s.w.size();
    QVERIFY2(s.available().contains(start), qPrintable(rectText(start) + " on " + rectText(s.available())));
    QVERIFY2(s.rowsInView() >= 3, qPrintable(QString::number(s.rowsInView())));
    // At the starting size of text, a screen of at least 960 x 540 shows everything without scrolling.
    const auto* scroll = s.w.findChild<QScrollArea*>(QStringLiteral("scrollArea"));
    QVERIFY(scroll);
    if (s.available().width() >= 960 && s.available().height() >= 540)
        QVERIFY(!scroll->horizontalScrollBar()->isVisible() && !scroll->verticalScrollBar()->isVisible());
    // Up to the largest size and beyond, then back down to the smallest.
    const int steps = kMaxFontPoints - kMinFontPoints + 1;
    for (int i = 1; i <= steps; ++i) {
        s.stepFont(s.ui.mnuIncFont, 1);
        const QRect now = s.w.frameGeometry();
        QVERIFY2(s.available().contains(now),
                 qPrintable(QStringLiteral("after %1 increases: ").arg(i) + rectText(now) + " on " +
                            rectText(s.available())));
        QVERIFY2(s.rowsInView() >= 3, qPrintable(QString::number(s.rowsInView())));
        // Bigger text may widen the window up to the screen, never shrink it.
        QVERIFY(s.w.width() >= startSize.width() && s.w.height() >= startSize.height());
    }
    // Back down: the window returns to the size it started with.
    s.stepFont(s.ui.mnuDecFont, 2 * steps);
    QVERIFY(s.available().contains(s.w.frameGeometry()));
    QCOMPARE(s.w.size(), startSize);
}

void tst_screenfit::everyTextWholeAtEveryFontStep_data()
{
    QTest::addColumn<int>("increases");
    for (int step = 0; step <= kMaxFontPoints - kMinFontPoints; ++step)
        QTest::addRow("+%d", step) << step;
    QTest::newRow("smallest") << -(kMaxFontPoints - kMinFontPoints);
}

void tst_screenfit::everyTextWholeAtEveryFontStep()
{
    QFETCH(int, increases);
    Shown s;
    // December is the longest month name; a past year lists all twelve.
    s.ui.cboYear->setCurrentText(QStringLiteral("2011"));
    s.ui.cboMonth->setCurrentText(QStringLiteral("December"));
    s.stepFont(increases >= 0 ? s.ui.mnuIncFont : s.ui.mnuDecFont, std::abs(increases));
    const QStringList cut = cutTexts(&s.w);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("\n"))));
    QVERIFY(s.available().contains(s.w.frameGeometry()));
}

void tst_screenfit::addedRowWhollyVisible_data()
{
    QTest::addColumn<int>("increases");
    QTest::addColumn<int>("commentLength");
    QTest::addColumn<bool>("save");
    QTest::newRow("short comments") << 0 << 1 << false;
    QTest::newRow("a long comment brings the horizontal bar") << 0 << 120 << false;
    QTest::newRow("saved after each record") << 0 << 1 << true;
    QTest::newRow("largest font, long comment, saved") << kMaxFontPoints - kMinFontPoints << 120 << true;
}

void tst_screenfit::addedRowWhollyVisible()
{
    QFETCH(int, increases);
    QFETCH(int, commentLength);
    QFETCH(bool, save);
    Shown s;
    s.stepFont(s.ui.mnuIncFont, increases);
    s.ui.cboSite->setCurrentText(QStringLiteral("My Garden"));
    s.ui.txtDate->setText(QStringLiteral("05/03/2012"));
    const int enough = s.rowsInView() + 4;
    for (int i = 0; i < enough; ++i) {
        s.ui.cboSpecies->setCurrentText(QStringLiteral("Robin"));
        s.ui.txtNum->setText(QString::number(i + 1));
        s.ui.txtComment->setText(QString(i == enough / 2 ? commentLength : 1, QLatin1Char('c')));
        s.ui.cmdAdd->click();
        QCOMPARE(s.w.Grid2().count(), i + 1);
        if (save) {
            s.boxes.answer(Answer::Ok);
            s.ui.cmdSave->click();
        }
        Shown::settle();
        const QTableView* grid = s.ui.Grid1;
        const QRect last = grid->visualRect(grid->model()->index(i, 0));
        QVERIFY2(grid->viewport()->rect().contains(last),
                 qPrintable(QStringLiteral("record %1 at %2 in %3, scrolled %4 of %5")
                                .arg(i + 1)
                                .arg(rectText(last), rectText(grid->viewport()->rect()))
                                .arg(grid->verticalScrollBar()->value())
                                .arg(grid->verticalScrollBar()->maximum())));
    }
    if (save)
        QVERIFY(s.w.statusBar()->isVisible());
}

void tst_screenfit::viewerSitsOverTheMainWindow()
{
    Shown s;
    formView viewer(app().DataPath, &s.w);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    Shown::settle();
    const QRect main = s.w.frameGeometry();
    const QRect shown = viewer.frameGeometry();
    QVERIFY2(s.available().contains(shown), qPrintable(rectText(shown) + " on " + rectText(s.available())));
    // Below the top of the main window's corner, so its title and menus still show above the viewer ...
    QVERIFY2(shown.top() > main.top(),
             qPrintable(rectText(shown) + " over " + rectText(main)));
    // ... and its buttons lie under the viewer, not beside it as if they were the viewer's own.
    for (QPushButton* button : {s.ui.cmdSave, s.ui.cmdClear, s.ui.cmdQuit}) {
        if (button->visibleRegion().isEmpty())
            continue; // scrolled out of the main window's view on the smallest screens
        // The part on screen: on small screens a button may be partly scrolled out of view.
        const QRect seen = button->visibleRegion().boundingRect();
        const QRect global(button->mapToGlobal(seen.topLeft()), seen.size());
        QVERIFY2(shown.contains(global), qPrintable(button->objectName() + " at " + rectText(global)));
    }
}

// Not a check: tools/screenshots.sh runs this to take the pictures the package and the README show.
void tst_screenfit::screenshot()
{
    const QString file = qEnvironmentVariable("MERA_SCREENSHOT");
    if (file.isEmpty())
        QSKIP("MERA_SCREENSHOT names no file to write");
    Shown s;
    const QList<QStringList> records = {
        {"Robin", "Erithacus rubecula", "2", "singing"},
        {"Blackbird", "Turdus merula", "3", "."},
        {"Red Kite (R)", "Milvus milvus", "1", "over the ridge"},
        {"Song Thrush", "Turdus philomelos", "1", "."},
        {"Goldfinch", "Carduelis carduelis", "12", "on teasels"},
    };
    s.ui.cboSite->setCurrentText(QStringLiteral("My Garden"));
    s.ui.txtDate->setText(QStringLiteral("05/03/2012"));
    for (const QStringList& record : records) {
        s.ui.cboSpecies->setCurrentText(record.at(0));
        s.ui.txtLatin->setText(record.at(1));
        s.ui.txtNum->setText(record.at(2));
        s.ui.txtComment->setText(record.at(3));
        s.ui.cmdAdd->click();
    }
    QCOMPARE(s.w.Grid2().count(), int(records.size()));
    s.stepFont(s.ui.mnuIncFont, qEnvironmentVariableIntValue("MERA_SCREENSHOT_INCREASES"));
    QVERIFY(s.w.grab().save(file));
}

QTEST_MAIN(tst_screenfit)
#include "tst_screenfit.moc"
