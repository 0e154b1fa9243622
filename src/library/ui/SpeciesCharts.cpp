#include "library/ui/SpeciesCharts.h"

#include "support/AppState.h"

namespace mera {

namespace {

QString measure(bool birds)
{
    return birds ? QStringLiteral("Birds") : QStringLiteral("Records");
}

} // namespace

BarChartData byMonthChart(const SpeciesCounts& counts, bool birds)
{
    BarChartData chart{measure(birds) + QStringLiteral(" by month"), measure(birds), {}, {}};
    for (int m = 0; m < 12; ++m) {
        chart.categories.append(MonthNames().at(m).left(1)); // three letters do not fit a narrow chart
        chart.values.append(birds ? qreal(counts.byMonthBirds[m]) : qreal(counts.byMonthRecords[m]));
    }
    return chart;
}

BarChartData byYearChart(const SpeciesCounts& counts, bool birds)
{
    BarChartData chart{measure(birds) + QStringLiteral(" by year"), measure(birds), {}, {}};
    for (qsizetype i = 0; i < counts.years.size(); ++i) {
        chart.categories.append(QString::number(counts.years[i]));
        chart.values.append(birds ? qreal(counts.byYearBirds[i]) : qreal(counts.byYearRecords[i]));
    }
    return chart;
}

} // namespace mera
