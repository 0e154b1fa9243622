#pragma once

#include "library/SpeciesLists.h"

class QChart;

namespace mera {

// Bar charts of one species' records, or of the birds they count: by month of the year and by year.
// Drawn by Qt Charts; the caller's view takes the chart.
QChart* byMonthChart(const SpeciesCounts& counts, bool birds);
QChart* byYearChart(const SpeciesCounts& counts, bool birds);

} // namespace mera
