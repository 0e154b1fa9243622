#include "support/ui/ElasticWindow.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace mera;

namespace {
// A small window set up at 600 x 400 with one label of the given size.
struct Window {
    QWidget w;
    QLabel* small = new QLabel("small", &w);
    QLabel* large = new QLabel("large", &w);
    ElasticWindow elastic;
    explicit Window(qreal smallPoints = 7.5)
    {
        auto* layout = new QVBoxLayout(&w);
        layout->addWidget(small);
        layout->addWidget(large);
        QFont font = small->font();
        font.setPointSizeF(smallPoints);
        small->setFont(font);
        font.setPointSizeF(12);
        large->setFont(font);
        w.resize(600, 400);
        elastic.Init(&w, 0);
        w.show();
        // The window's first resize after Init is its showing.
        elastic.FormResize(&w);
    }
    void resizeTo(int width, int height)
    {
        w.resize(width, height);
        elastic.FormResize(&w);
    }
};
} // namespace

class tst_elastic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowHeldAtHalfEachWay_data();
    void windowHeldAtHalfEachWay();
    void firstResizeChangesNothing();
    void fontsFloorAtEightPoints();
};

void tst_elastic::windowHeldAtHalfEachWay_data()
{
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("got");
    QTest::newRow("a third of the height") << QSize(600, 133) << QSize(600, 200);
    QTest::newRow("a third of the width") << QSize(200, 400) << QSize(300, 400);
    QTest::newRow("both") << QSize(100, 100) << QSize(300, 200);
    QTest::newRow("just above half") << QSize(301, 201) << QSize(301, 201);
    QTest::newRow("larger") << QSize(900, 700) << QSize(900, 700);
    QTest::newRow("back to the start") << QSize(600, 400) << QSize(600, 400);
}

void tst_elastic::windowHeldAtHalfEachWay()
{
    QFETCH(QSize, asked);
    QFETCH(QSize, got);
    Window win;
    win.resizeTo(asked.width(), asked.height());
    QCOMPARE(win.w.size(), got);
}

void tst_elastic::firstResizeChangesNothing()
{
    QWidget w;
    auto* label = new QLabel("tiny", &w);
    QFont font = label->font();
    font.setPointSizeF(6);
    label->setFont(font);
    w.resize(400, 300);
    ElasticWindow elastic;
    // Nothing runs before Init.
    elastic.FormResize(&w);
    QCOMPARE(label->font().pointSizeF(), 6.0);
    elastic.Init(&w);
    elastic.FormResize(&w);
    QCOMPARE(label->font().pointSizeF(), 6.0);
    elastic.FormResize(&w);
    QCOMPARE(label->font().pointSizeF(), 8.0);
}

void tst_elastic::fontsFloorAtEightPoints()
{
    Window win(7.5);
    QCOMPARE(win.small->font().pointSizeF(), 7.5);
    win.resizeTo(700, 500);
    QCOMPARE(win.small->font().pointSizeF(), 8.0);
    QCOMPARE(win.large->font().pointSizeF(), 12.0);
    win.resizeTo(600, 400);
    QCOMPARE(win.small->font().pointSizeF(), 8.0);
    QCOMPARE(win.large->font().pointSizeF(), 12.0);
}

QTEST_MAIN(tst_elastic)
#include "tst_elastic.moc"
