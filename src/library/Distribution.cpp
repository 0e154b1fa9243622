#include "library/Distribution.h"


#include <QDate>
#include <QHash>

namespace mera {

Distribution distribution(const RecordLibrary& library, const DistributionQuery& query)
{
    Distribution result;
    result.squares = GridSquareSet(query.squareSize);
    const int from = query.year ? int(QDate(query.year, 1, 1).toJulianDay()) : 0;
    const int to = query.year ? int(QDate(query.year, 12, 31).toJulianDay()) : 0;
    // A folder holds few distinct references: each is read once, looked up by its bytes.
    QHash<QByteArray, GridReference> read;
    QByteArray scratch;
    library.forEachRecord([&](RecordRef ref, const RecordLibrary::Entry& e) {
        if (query.species >= 0 && e.species != query.species)
            return;
        if (query.year && (e.day < from || e.day > to))
            return;
        const QByteArrayView bytes =
            RecordLibrary::fieldView(library.file(ref.file).rows, ref.row, int(RecordField::Gridref), scratch);
        auto it = read.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
        if (it == read.cend())
            it = read.insert(bytes.toByteArray(), GridReference::parse(QString::fromLatin1(bytes)));
        switch (result.squares.add(*it)) {
        case GridSquareSet::AddResult::Added:
        case GridSquareSet::AddResult::AlreadyThere:
            ++result.records;
            break;
        case GridSquareSet::AddResult::TooCoarse:
            ++result.tooCoarse;
            break;
        case GridSquareSet::AddResult::NotInArea:
            ++result.unusable;
            break;
        }
    });
    return result;
}

} // namespace mera
