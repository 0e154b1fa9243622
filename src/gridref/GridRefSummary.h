#pragma once

#include "gridref/GridReference.h"

#include <QString>
#include <QStringView>

namespace mera {

// "52.63° N 1.13° W", to as many decimals as the precision deserves.
QString latLonText(LatLon position, int precision);

// The line beside a grid-reference box: what the text names, or why it names nothing of the recording area;
// empty for an empty box. "1 km square · tetrad SK50X · 52.64° N 1.14° W"
QString gridRefSummary(QStringView text);

} // namespace mera
