#include "export/ExportPosition.h"

#include "gridref/GridReference.h"

#include <cmath>

namespace mera {

ExportPosition exportPosition(const QString& gridRef, bool blur, bool latLon)
{
    ExportPosition position;
    GridReference ref = GridReference::parse(gridRef);
    if (!ref.isValid())
        return position;
    if (blur && ref.precision() < Precision10Km)
        ref = GridReference::parse(ref.tenKmSquare());
    position.valid = true;
    position.gridRef = ref.text();
    position.precisionMetres = ref.precision();
    // The radius of the circle through the square's corners, as the atlas reckons a grid square's uncertainty.
    position.uncertaintyMetres = std::round(ref.precision() * std::sqrt(0.5) * 10) / 10;
    if (!latLon)
        return position;
    if (const std::optional<LatLon> centre = ref.wgs84()) {
        position.hasLatLon = true;
        position.latitude = centre->latitude;
        position.longitude = centre->longitude;
    }
    return position;
}

} // namespace mera
