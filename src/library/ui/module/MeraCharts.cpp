// The charts module: everything My Records draws with Qt Charts and Qt Svg, loaded at its first use.
#include "library/ui/ChartsModule.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QPainter>
#include <QSvgGenerator>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace mera {

namespace {

QWidget* newChartView(QWidget* parent)
{
    auto* view = new QChartView(parent);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

QChart* barChart(const BarChartData& data)
{
    auto* set = new QBarSet(data.setName);
    set->append(data.values);
    auto* series = new QBarSeries;
    series->append(set);
    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setTitle(data.title);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    auto* x = new QBarCategoryAxis;
    x->append(data.categories);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    // Whole numbers only: a step of 1, 2, 5, 10 … that gives at most six ticks.
    const qreal top = data.values.isEmpty() ? 0 : *std::max_element(data.values.begin(), data.values.end());
    qreal step = 1;
    for (qreal scale = 1; top / step > 5; scale *= 10)
        for (qreal m : {1.0, 2.0, 5.0})
            if (top / step > 5)
                step = m * scale;
    y->setRange(0, std::max<qreal>(step, std::ceil(top / step) * step));
    y->setTickType(QValueAxis::TicksDynamic);
    y->setTickAnchor(0);
    y->setTickInterval(step);
    y->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    return chart;
}

void showBars(QWidget* view, const BarChartData& data)
{
    auto* chartView = static_cast<QChartView*>(view);
    // The view owns its chart, but setting a new one does not delete the old.
    QChart* old = chartView->chart();
    chartView->setChart(barChart(data));
    delete old;
}

bool writeSvg(QIODevice* out, int side, const QString& title, const QString& description,
              const std::function<void(QPainter&)>& paint)
{
    QSvgGenerator svg;
    svg.setOutputDevice(out);
    svg.setSize(QSize(side, side));
    svg.setViewBox(QRect(0, 0, side, side));
    svg.setTitle(title);
    svg.setDescription(description);
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    paint(painter);
    return painter.end();
}

const ChartsModule kModule{ChartsModule::kVersion, newChartView, showBars, writeSvg};

} // namespace

} // namespace mera

extern "C" Q_DECL_EXPORT const mera::ChartsModule* meraChartsModule()
{
    return &mera::kModule;
}
