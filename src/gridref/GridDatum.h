#pragma once

#include <QString>

#include <optional>

namespace mera {

// A point on the British National Grid (OSGB36), in metres from the grid's false origin.
struct GridPoint {
    double easting = 0;
    double northing = 0;
};

// WGS84 latitude and longitude in degrees, north and east positive.
struct LatLon {
    double latitude = 0;
    double longitude = 0;
};

// The datum change the program uses, as PROJ chose it from its EPSG database for the recording area.
// Without the OSTN15 grid (not packaged) this is a single Helmert transformation, which the EPSG
// database rates at a few metres; a grid installed in PROJ's search path is used (and rated) instead.
struct DatumChange {
    bool available = false;
    QString name;               // PROJ's name of the operation, or why none could be made
    double accuracyMetres = -1; // as the EPSG database states it; -1 when it states none
};

// Made once per thread, on first use; reads PROJ's proj.db, never the network.
const DatumChange& datumChange();

// Converts through PROJ (EPSG:27700 to EPSG:4326); nothing when the datum change is unavailable.
std::optional<LatLon> nationalGridToWgs84(GridPoint point);

} // namespace mera
