#pragma once

#include "gridref/GridDatum.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace mera {

// Why a text is no usable grid reference of the recording area. The designed boxes are still judged by
// CheckGridRef alone; this is the fuller reading used for positions, squares, files and the command line.
enum class GridRefFault {
    None,
    Empty,             // nothing but blanks
    BadCharacters,     // not two letters, then digits (and at most a tetrad letter)
    LowerCase,         // well formed but for small letters
    NotOnNationalGrid, // the letters name no 100 km square of the national grid
    NoDigits,          // the letters alone
    OddDigits,         // the easting and the northing need as many digits each
    TooManyDigits,     // finer than 1 m
    BadTetrad,         // a tetrad letter after other than two digits, or the letter O
    OutsideArea,       // a square of the national grid, but not SK, SP or TF
};

// Sizes of the squares a reference can name, in metres.
enum GridPrecision : int {
    Precision100Km = 100000,
    Precision10Km = 10000,
    PrecisionTetrad = 2000,
    Precision1Km = 1000,
    Precision100M = 100,
    Precision10M = 10,
    Precision1M = 1,
};

// One grid reference of the recording area, read from text: the square it names (its south-west corner and
// its size) and the squares that hold it. A reference that fails to read has only its fault: no squares and
// no position.
class GridReference {
public:
    // Two letters, then an even number of digits from 2 to 10 ("SK5804", "SK 580 040"), or a tetrad
    // ("SK50N"). Blanks anywhere are ignored; letters must be capitals.
    static GridReference parse(QStringView text);

    bool isValid() const { return m_fault == GridRefFault::None; }
    GridRefFault fault() const { return m_fault; }
    int precision() const { return m_precision; } // metres; 0 when not valid

    QString text() const;         // without blanks: "SK5804", "SK50N"
    QString tenKmSquare() const;  // "SK50"
    QString tetrad() const;       // "SK50X"; empty for a 10 km reference
    QString oneKmSquare() const;  // "SK5804"; empty for a tetrad or coarser
    GridPoint southWest() const;  // of the square the reference names
    GridPoint centre() const;
    std::optional<LatLon> wgs84() const; // of the centre; nothing when not valid or without PROJ

private:
    GridRefFault m_fault = GridRefFault::Empty;
    int m_easting = 0; // south-west corner, metres
    int m_northing = 0;
    int m_precision = 0;
};

// The reference of the square of the given size (a GridPrecision) that holds a point of the national grid;
// empty off the grid. Digits are zero-padded: gridRefAt(458000, 304000, Precision1Km) is "SK5804".
QString gridRefAt(int easting, int northing, int precision);

// The tetrad letter (A to Z without O, in columns from the south-west: "DINTY" is the fourth row) of a point
// given in metres from the south-west corner of its 10 km square.
QChar tetradLetter(int eastInSquare, int northInSquare);

// Whether a 100 km square is one of the recording area's: SK, SP or TF.
bool inRecordingArea(int easting, int northing);

// Short words for the command line and the line beside a grid-reference box: "1 km square", "tetrad", "100 m".
QString precisionText(int precision);
QString gridRefFaultText(GridRefFault fault);

} // namespace mera
