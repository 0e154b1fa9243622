#include "library/ui/SpeciesCharts.h"

#include "support/AppState.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace mera {

namespace {

QChart* barChart(const QString& title, const QStringList& categories, const QList<qreal>& values, bool birds)
{
    auto* set = new QBarSet(birds ? QStringLiteral("Birds") : QStringLiteral("Records"));
    set->append(values);
    auto* series = new QBarSeries;
    series->append(set);
    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setTitle(title);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    // Whole numbers only: a step of 1, 2, 5, 10 … that gives at most six ticks.
    const qreal top = values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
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

} // namespace

QChart* byMonthChart(const SpeciesCounts& counts, bool birds)
{
    QStringList months;
    QList<qreal> values;
    for (int m = 0; m < 12; ++m) {
        months.append(MonthNames().at(m).left(1)); // three letters do not fit a narrow chart
        values.append(birds ? qreal(counts.byMonthBirds[m]) : qreal(counts.byMonthRecords[m]));
    }
    return barChart(birds ? QStringLiteral("Birds by month") : QStringLiteral("Records by month"), months, values,
                    birds);
}

QChart* byYearChart(const SpeciesCounts& counts, bool birds)
{
    QStringList years;
    QList<qreal> values;
    for (qsizetype i = 0; i < counts.years.size(); ++i) {
        years.append(QString::number(counts.years[i]));
        values.append(birds ? qreal(counts.byYearBirds[i]) : qreal(counts.byYearRecords[i]));
    }
    return barChart(birds ? QStringLiteral("Birds by year") : QStringLiteral("Records by year"), years, values,
                    birds);
}

} // namespace mera
