#pragma once

#include "gridref/GridSquares.h"
#include "library/RecordLibrary.h"

namespace mera {

// Which records a distribution map shows: one species or all, one year or all.
struct DistributionQuery {
    int species = -1; // -1: every species
    int year = 0;     // 0: every year
    int squareSize = Precision10Km; // Precision10Km, PrecisionTetrad or Precision1Km
};

struct Distribution {
    GridSquareSet squares;
    int records = 0;   // records that fill a square
    int tooCoarse = 0; // a reference coarser than the squares (a 10 km record on a tetrad map)
    int unusable = 0;  // no grid reference of the recording area
};

// The squares where the records were made, each from its record's grid reference at the precision it has.
Distribution distribution(const RecordLibrary& library, const DistributionQuery& query);

} // namespace mera
