#pragma once

#include "library/SpeciesLists.h"
#include "library/ui/ChartsModule.h"

namespace mera {

// Bar charts of one species' records, or of the birds they count: by month of the year and by year.
BarChartData byMonthChart(const SpeciesCounts& counts, bool birds);
BarChartData byYearChart(const SpeciesCounts& counts, bool birds);

} // namespace mera
