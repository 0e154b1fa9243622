#pragma once

#include <QString>

namespace mera {

// Where a record was, as the exports give it.
struct ExportPosition {
    bool valid = false;     // the grid reference reads as one
    QString gridRef;        // as given, or its 10 km square when blurred
    int precisionMetres = 0; // the side of the square the reference names
    bool hasLatLon = false;
    double latitude = 0; // WGS84, the centre of the square
    double longitude = 0;
    double uncertaintyMetres = 0; // the radius of the circle through the square's corners
};

// The one place the exports learn a position from a grid reference; blur gives the 10 km square instead. Without
// latLon, the datum change is left out (a layout that gives no latitude or longitude).
ExportPosition exportPosition(const QString& gridRef, bool blur, bool latLon = true);

} // namespace mera
