#include "gridref/GridReference.h"

namespace mera {

namespace {

constexpr int kSquare100Km = 100000;
constexpr int kMaxDigits = 10;
// The national grid's 100 km squares lie within 700 km east and 1300 km north of its false origin.
constexpr int kGridEast = 7 * kSquare100Km;
constexpr int kGridNorth = 13 * kSquare100Km;

// Grid letters skip I; tetrad letters skip O.
constexpr char kGridLetters[] = "ABCDEFGHJKLMNOPQRSTUVWXYZ";
constexpr char kTetradLetters[] = "ABCDEFGHIJKLMNPQRSTUVWXYZ";

int gridLetterIndex(char letter)
{
    if (letter < 'A' || letter > 'Z' || letter == 'I')
        return -1;
    return letter - 'A' - (letter > 'I' ? 1 : 0);
}

// The south-west corner of the 100 km square two capitals name, in units of 100 km; false off the grid.
bool squareOfLetters(char first, char second, int& east100, int& north100)
{
    // Only the 500 km squares H, J, N, O, S and T hold squares of the national grid.
    if (first != 'H' && first != 'J' && first != 'N' && first != 'O' && first != 'S' && first != 'T')
        return false;
    const int l1 = gridLetterIndex(first);
    const int l2 = gridLetterIndex(second);
    if (l2 < 0)
        return false;
    east100 = ((l1 - 2) % 5) * 5 + l2 % 5;
    north100 = (19 - (l1 / 5) * 5) - l2 / 5;
    return east100 >= 0 && east100 * kSquare100Km < kGridEast && north100 >= 0 && north100 * kSquare100Km < kGridNorth;
}

// Digits for each of easting and northing at a precision; 0 for a size no digits can name.
int digitsFor(int precision)
{
    switch (precision) {
    case Precision10Km:
        return 1;
    case Precision1Km:
        return 2;
    case Precision100M:
        return 3;
    case Precision10M:
        return 4;
    case Precision1M:
        return 5;
    default:
        return 0;
    }
}

} // namespace

GridReference GridReference::parse(QStringView text)
{
    GridReference ref;
    char letters[2] = {};
    char tetrad = 0;
    int digits = 0;
    int digitValues[kMaxDigits] = {};
    bool lowerCase = false;
    int position = 0; // among the characters that are not blanks
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z') {
            lowerCase = true;
            u = static_cast<char16_t>(u - (u'a' - u'A'));
        }
        const bool letter = u >= u'A' && u <= u'Z';
        const bool digit = u >= u'0' && u <= u'9';
        if (position < 2 ? !letter : (tetrad != 0 || (!letter && !digit))) {
            ref.m_fault = GridRefFault::BadCharacters;
            return ref;
        }
        if (position < 2) {
            letters[position] = static_cast<char>(u);
        } else if (letter) {
            tetrad = static_cast<char>(u);
        } else {
            if (digits < kMaxDigits)
                digitValues[digits] = u - u'0';
            ++digits;
        }
        ++position;
    }
    if (position == 0)
        return ref; // Empty
    int east100 = 0;
    int north100 = 0;
    if (position < 2)
        ref.m_fault = GridRefFault::BadCharacters;
    else if (lowerCase)
        ref.m_fault = GridRefFault::LowerCase;
    else if (!squareOfLetters(letters[0], letters[1], east100, north100))
        ref.m_fault = GridRefFault::NotOnNationalGrid;
    else if (tetrad && (digits != 2 || tetrad == 'O'))
        ref.m_fault = GridRefFault::BadTetrad;
    else if (digits == 0)
        ref.m_fault = GridRefFault::NoDigits;
    else if (digits > kMaxDigits)
        ref.m_fault = GridRefFault::TooManyDigits;
    else if (digits % 2 != 0)
        ref.m_fault = GridRefFault::OddDigits;
    else if (!inRecordingArea(east100 * kSquare100Km, north100 * kSquare100Km))
        ref.m_fault = GridRefFault::OutsideArea;
    else
        ref.m_fault = GridRefFault::None;
    if (ref.m_fault != GridRefFault::None)
        return ref;

    const int perAxis = digits / 2;
    int scale = kSquare100Km;
    int east = 0;
    int north = 0;
    for (int i = 0; i < perAxis; ++i) {
        scale /= 10;
        east += digitValues[i] * scale;
        north += digitValues[perAxis + i] * scale;
    }
    if (tetrad) {
        const int index = tetrad - 'A' - (tetrad > 'O' ? 1 : 0);
        east += (index / 5) * PrecisionTetrad;
        north += (index % 5) * PrecisionTetrad;
        scale = PrecisionTetrad;
    }
    ref.m_easting = east100 * kSquare100Km + east;
    ref.m_northing = north100 * kSquare100Km + north;
    ref.m_precision = scale;
    return ref;
}

QString GridReference::text() const
{
    return isValid() ? gridRefAt(m_easting, m_northing, m_precision) : QString();
}

QString GridReference::tenKmSquare() const
{
    return isValid() ? gridRefAt(m_easting, m_northing, Precision10Km) : QString();
}

QString GridReference::tetrad() const
{
    return isValid() && m_precision <= PrecisionTetrad ? gridRefAt(m_easting, m_northing, PrecisionTetrad) : QString();
}

QString GridReference::oneKmSquare() const
{
    return isValid() && m_precision <= Precision1Km ? gridRefAt(m_easting, m_northing, Precision1Km) : QString();
}

GridPoint GridReference::southWest() const
{
    return isValid() ? GridPoint{double(m_easting), double(m_northing)} : GridPoint{};
}

GridPoint GridReference::centre() const
{
    if (!isValid())
        return {};
    const double half = m_precision / 2.0;
    return GridPoint{m_easting + half, m_northing + half};
}

std::optional<LatLon> GridReference::wgs84() const
{
    if (!isValid())
        return std::nullopt;
    return nationalGridToWgs84(centre());
}

QString gridRefAt(int easting, int northing, int precision)
{
    if (easting < 0 || northing < 0 || easting >= kGridEast || northing >= kGridNorth)
        return QString();
    const int digits = digitsFor(precision);
    if (digits == 0 && precision != Precision100Km && precision != PrecisionTetrad)
        return QString();
    const int east100 = easting / kSquare100Km;
    const int north100 = northing / kSquare100Km;
    const int l1 = (19 - north100) - (19 - north100) % 5 + (east100 + 10) / 5;
    const int l2 = ((19 - north100) * 5) % 25 + east100 % 5;
    QString ref;
    ref.reserve(12);
    ref += QLatin1Char(kGridLetters[l1]);
    ref += QLatin1Char(kGridLetters[l2]);
    const int east = easting % kSquare100Km;
    const int north = northing % kSquare100Km;
    if (precision == PrecisionTetrad) {
        ref += QLatin1Char(char('0' + east / Precision10Km));
        ref += QLatin1Char(char('0' + north / Precision10Km));
        ref += tetradLetter(east % Precision10Km, north % Precision10Km);
        return ref;
    }
    if (digits > 0) {
        ref += QStringLiteral("%1").arg(east / precision, digits, 10, QLatin1Char('0'));
        ref += QStringLiteral("%1").arg(north / precision, digits, 10, QLatin1Char('0'));
    }
    return ref;
}

QChar tetradLetter(int eastInSquare, int northInSquare)
{
    const int column = eastInSquare / PrecisionTetrad;
    const int row = northInSquare / PrecisionTetrad;
    if (column < 0 || column > 4 || row < 0 || row > 4)
        return QChar();
    return QLatin1Char(kTetradLetters[column * 5 + row]);
}

bool inRecordingArea(int easting, int northing)
{
    if (easting < 0 || northing < 0)
        return false;
    const int east100 = easting / kSquare100Km;
    const int north100 = northing / kSquare100Km;
    // SK, SP and TF.
    return (east100 == 4 && north100 == 3) || (east100 == 4 && north100 == 2) || (east100 == 5 && north100 == 3);
}

QString precisionText(int precision)
{
    switch (precision) {
    case Precision100Km:
        return QStringLiteral("100 km square");
    case Precision10Km:
        return QStringLiteral("10 km square");
    case PrecisionTetrad:
        return QStringLiteral("tetrad");
    case Precision1Km:
        return QStringLiteral("1 km square");
    case Precision100M:
        return QStringLiteral("100 m");
    case Precision10M:
        return QStringLiteral("10 m");
    case Precision1M:
        return QStringLiteral("1 m");
    default:
        return QString();
    }
}

QString gridRefFaultText(GridRefFault fault)
{
    switch (fault) {
    case GridRefFault::None:
        return QString();
    case GridRefFault::Empty:
        return QStringLiteral("no grid reference");
    case GridRefFault::BadCharacters:
        return QStringLiteral("not two letters followed by digits");
    case GridRefFault::LowerCase:
        return QStringLiteral("the letters must be capitals");
    case GridRefFault::NotOnNationalGrid:
        return QStringLiteral("the letters name no square of the national grid");
    case GridRefFault::NoDigits:
        return QStringLiteral("the letters alone: 2 to 10 digits are needed");
    case GridRefFault::OddDigits:
        return QStringLiteral("an odd number of digits: easting and northing need as many each");
    case GridRefFault::TooManyDigits:
        return QStringLiteral("more than 10 digits");
    case GridRefFault::BadTetrad:
        return QStringLiteral("a tetrad is two digits and a letter other than O");
    case GridRefFault::OutsideArea:
        return QStringLiteral("outside the recording area (SK, SP and TF)");
    }
    return QString();
}

} // namespace mera
