#pragma once

#include "gridref/GridReference.h"

#include <QList>
#include <QSet>
#include <QString>

namespace mera {

// One square of the national grid: its south-west corner and its side, in metres.
struct GridCell {
    int easting = 0;
    int northing = 0;
    int size = 0;

    QString ref() const { return gridRefAt(easting, northing, size); } // "SK50", "SK50X", "SK5804"
    bool operator==(const GridCell&) const = default;
};

// The recording area: the 100 km squares SP, SK and TF, in a box 200 km wide and 200 km high whose
// south-east quarter (TL) lies outside it.
namespace RecordingArea {
constexpr int kWest = 400000;
constexpr int kSouth = 200000;
constexpr int kEast = 600000;
constexpr int kNorth = 400000;
QList<GridCell> hundredKmSquares(); // SP, SK, TF
QList<GridCell> cells(int size);    // every square of that size in the area, west to east, then south to north
} // namespace RecordingArea

// A set of squares of one size (10 km, tetrad or 1 km) in the recording area: the squares that hold
// references, as a distribution map or a site map fills them. A reference coarser than the set's squares
// cannot fill one (a 10 km record says nothing of its tetrad) and is refused.
class GridSquareSet {
public:
    enum class AddResult { Added, AlreadyThere, TooCoarse, NotInArea };

    explicit GridSquareSet(int size = Precision10Km); // Precision10Km, PrecisionTetrad or Precision1Km

    int squareSize() const { return m_size; }
    AddResult add(const GridReference& ref);
    AddResult add(int easting, int northing); // the square holding the point
    bool contains(int easting, int northing) const;
    qsizetype count() const { return m_keys.size(); }
    bool isEmpty() const { return m_keys.isEmpty(); }
    void clear() { m_keys.clear(); }
    QList<GridCell> cells() const; // west to east, then south to north

private:
    quint64 keyOf(int easting, int northing) const;

    int m_size;
    QSet<quint64> m_keys;
};

} // namespace mera
