#include "gridref/GridSquares.h"

#include <algorithm>

namespace mera {

namespace {

bool validSize(int size)
{
    return size == Precision10Km || size == PrecisionTetrad || size == Precision1Km;
}

} // namespace

QList<GridCell> RecordingArea::hundredKmSquares()
{
    constexpr int k100 = Precision100Km;
    return {{kWest, kSouth, k100}, {kWest, kSouth + k100, k100}, {kWest + k100, kSouth + k100, k100}};
}

QList<GridCell> RecordingArea::cells(int size)
{
    QList<GridCell> result;
    if (!validSize(size))
        return result;
    const int perSide = Precision100Km / size;
    result.reserve(3 * perSide * perSide);
    for (int north = kSouth; north < kNorth; north += size)
        for (int east = kWest; east < kEast; east += size)
            if (inRecordingArea(east, north))
                result.append(GridCell{east, north, size});
    return result;
}

GridSquareSet::GridSquareSet(int size)
    : m_size(validSize(size) ? size : Precision10Km)
{
}

GridSquareSet::AddResult GridSquareSet::add(const GridReference& ref)
{
    if (!ref.isValid())
        return AddResult::NotInArea;
    if (ref.precision() > m_size)
        return AddResult::TooCoarse;
    const GridPoint corner = ref.southWest();
    return add(int(corner.easting), int(corner.northing));
}

GridSquareSet::AddResult GridSquareSet::add(int easting, int northing)
{
    if (!inRecordingArea(easting, northing))
        return AddResult::NotInArea;
    const qsizetype before = m_keys.size();
    m_keys.insert(keyOf(easting, northing));
    return m_keys.size() > before ? AddResult::Added : AddResult::AlreadyThere;
}

bool GridSquareSet::contains(int easting, int northing) const
{
    return inRecordingArea(easting, northing) && m_keys.contains(keyOf(easting, northing));
}

QList<GridCell> GridSquareSet::cells() const
{
    QList<GridCell> result;
    result.reserve(m_keys.size());
    for (const quint64 key : m_keys)
        result.append(GridCell{int(key & 0xffffffffu) * m_size, int(key >> 32) * m_size, m_size});
    std::sort(result.begin(), result.end(), [](const GridCell& a, const GridCell& b) {
        return a.northing != b.northing ? a.northing < b.northing : a.easting < b.easting;
    });
    return result;
}

quint64 GridSquareSet::keyOf(int easting, int northing) const
{
    return (quint64(quint32(northing / m_size)) << 32) | quint32(easting / m_size);
}

} // namespace mera
