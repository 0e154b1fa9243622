#include "library/Distribution.h"

#include <QDate>

#include <vector>

namespace mera {

Distribution distribution(const RecordLibrary& library, const DistributionQuery& query)
{
    Distribution result;
    result.squares = GridSquareSet(query.squareSize);
    const int from = query.year ? int(QDate(query.year, 1, 1).toJulianDay()) : 0;
    const int to = query.year ? int(QDate(query.year, 12, 31).toJulianDay()) : 0;
    // A folder holds few distinct references: the records are counted by reference, each read once.
    std::vector<int> counts(size_t(library.gridRefCount()), 0);
    library.forEachRecord([&](RecordRef, const RecordLibrary::Entry& e) {
        if (query.species >= 0 && e.species != query.species)
            return;
        if (query.year && (e.day < from || e.day > to))
            return;
        ++counts[size_t(e.gridRef)];
    });
    for (size_t g = 0; g < counts.size(); ++g) {
        if (counts[g] == 0)
            continue;
        switch (result.squares.add(GridReference::parse(QString::fromLatin1(library.gridRefText(int(g)))))) {
        case GridSquareSet::AddResult::Added:
        case GridSquareSet::AddResult::AlreadyThere:
            result.records += counts[g];
            break;
        case GridSquareSet::AddResult::TooCoarse:
            result.tooCoarse += counts[g];
            break;
        case GridSquareSet::AddResult::NotInArea:
            result.unusable += counts[g];
            break;
        }
    }
    return result;
}

} // namespace mera
