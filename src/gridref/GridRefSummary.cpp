#include "gridref/GridRefSummary.h"

#include <cmath>

namespace mera {

namespace {

QString separator()
{
    return QStringLiteral(" \u00b7 ");
}

// A degree of latitude is about 111 km: two decimals place a 1 km square, five a metre.
int decimalsFor(int precision)
{
    if (precision >= Precision1Km)
        return 2;
    if (precision >= Precision100M)
        return 3;
    if (precision >= Precision10M)
        return 4;
    return 5;
}

QString degrees(double value, int decimals, QChar positive, QChar negative)
{
    return QString::number(std::abs(value), 'f', decimals) + QStringLiteral("\u00b0 ") +
           (value < 0 ? negative : positive);
}

} // namespace

QString latLonText(LatLon position, int precision)
{
    const int decimals = decimalsFor(precision);
    return degrees(position.latitude, decimals, QLatin1Char('N'), QLatin1Char('S')) + QLatin1Char(' ') +
           degrees(position.longitude, decimals, QLatin1Char('E'), QLatin1Char('W'));
}

QString gridRefSummary(QStringView text)
{
    const GridReference ref = GridReference::parse(text);
    if (ref.fault() == GridRefFault::Empty)
        return QString();
    if (!ref.isValid()) {
        QString fault = gridRefFaultText(ref.fault());
        fault[0] = fault[0].toUpper();
        return fault;
    }
    QString summary;
    if (ref.precision() == Precision10Km)
        summary = precisionText(Precision10Km) + QLatin1Char(' ') + ref.tenKmSquare();
    else if (ref.precision() == PrecisionTetrad)
        summary = precisionText(PrecisionTetrad) + QLatin1Char(' ') + ref.tetrad();
    else
        summary = precisionText(ref.precision()) + separator() + precisionText(PrecisionTetrad) + QLatin1Char(' ') +
                  ref.tetrad();
    if (const std::optional<LatLon> position = ref.wgs84())
        summary += separator() + latLonText(*position, ref.precision());
    return summary;
}

} // namespace mera
