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
        // One letter, as three do not fit a narrow chart. The axis keeps one bar a name, so the months that
        // share a letter (M, J, A) are told apart by zero-width spaces, which show nothing.
        QString letter = MonthNames().at(m).left(1);
        for (int earlier = 0; earlier < m; ++earlier) {
            if (MonthNames().at(earlier).startsWith(letter.at(0)))
                letter += QChar(0x200B);
        }
        chart.categories.append(letter);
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
