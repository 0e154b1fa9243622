#include "library/RecordSearch.h"

#include "records/Cp1252.h"
#include "records/ShownColumns.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace mera {

namespace {

// Windows-1252 small letters; the words looked for are folded the same way.
inline unsigned char fold(unsigned char c)
{
    return RecordLibrary::foldByte(c);
}

inline bool isWordChar(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0xC0;
}

QList<QByteArray> foldedWords(const QString& text)
{
    QList<QByteArray> words;
    for (const QString& w : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QByteArray b = toCp1252(w);
        for (char& c : b)
            c = char(fold(static_cast<unsigned char>(c)));
        words.append(b);
    }
    return words;
}

bool containsFolded(QByteArrayView hay, const QByteArray& needle, bool atWordStart)
{
    const qsizetype n = needle.size();
    const auto* h = reinterpret_cast<const unsigned char*>(hay.data());
    const auto* w = reinterpret_cast<const unsigned char*>(needle.constData());
    for (qsizetype i = 0; i + n <= hay.size(); ++i) {
        if (fold(h[i]) != w[0])
            continue;
        if (atWordStart && i > 0 && isWordChar(h[i - 1]))
            continue;
        qsizetype k = 1;
        while (k < n && fold(h[i + k]) == w[k])
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

bool allWordsIn(QByteArrayView hay, const QList<QByteArray>& words, bool atWordStart)
{
    for (const QByteArray& w : words)
        if (!containsFolded(hay, w, atWordStart))
            return false;
    return true;
}

// Which of the names (species or sites) the words pick out: decided once per name, not once per record.
template <typename Items, typename Match> std::vector<char> pick(const Items& items, Match&& match)
{
    std::vector<char> picked(items.size(), 0);
    for (size_t i = 0; i < items.size(); ++i)
        picked[i] = match(items[i]) ? 1 : 0;
    return picked;
}

QByteArrayView fieldView(const LibraryRows& rows, int row, int col, QByteArray& scratch)
{
    return RecordLibrary::fieldView(rows, row, col, scratch);
}

int compareFolded(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char x = fold(static_cast<unsigned char>(a[i]));
        const unsigned char y = fold(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace

bool SearchQuery::isEmpty() const
{
    return species.trimmed().isEmpty() && site.trimmed().isEmpty() && !from.isValid() && !to.isValid() &&
           comment.trimmed().isEmpty() && speciesId < 0;
}

std::vector<RecordRef> searchRecords(const RecordLibrary& library, const SearchQuery& query)
{
    const QList<QByteArray> speciesWords = foldedWords(query.species);
    const QList<QByteArray> siteWords = foldedWords(query.site);
    const QList<QByteArray> commentWords = foldedWords(query.comment);
    const std::vector<char> species = pick(library.species(), [&](const LibrarySpecies& s) {
        if (query.speciesId >= 0 && &s != &library.species()[size_t(query.speciesId)])
            return false;
        // Each word starts a word of the vernacular or of the scientific name.
        for (const QByteArray& w : speciesWords)
            if (!containsFolded(toCp1252(s.name), w, true) && !containsFolded(toCp1252(s.taxon), w, true))
                return false;
        return true;
    });
    const std::vector<char> sites =
        pick(library.sites(), [&](const LibrarySite& s) { return allWordsIn(s.key, siteWords, false); });
    const int from = query.from.isValid() ? int(query.from.toJulianDay()) : 0;
    const int to = query.to.isValid() ? int(query.to.toJulianDay()) : 0;
    const bool dated = from != 0 || to != 0;

    std::vector<RecordRef> found;
    if (query.isEmpty()) // every record: sized once
        found.reserve(size_t(library.recordCount()));
    QByteArray scratch;
    for (int fi = 0; fi < int(library.files().size()); ++fi) {
        const RecordLibrary::File& file = library.file(fi);
        for (int r = 0; r < int(file.entries.size()); ++r) {
            const RecordLibrary::Entry& e = file.entries[size_t(r)];
            if (!species[size_t(e.species)] || !sites[size_t(e.site)])
                continue;
            if (dated && (e.day == 0 || (from != 0 && e.day < from) || (to != 0 && e.day > to)))
                continue;
            if (!commentWords.isEmpty() &&
                !allWordsIn(fieldView(file.rows, r, int(RecordField::Comments), scratch), commentWords, false))
                continue;
            found.push_back({fi, r});
        }
    }
    return found;
}

QStringList resultHeadings()
{
    QStringList headings;
    for (const ShownColumn& column : kShownColumns)
        headings.append(QString::fromLatin1(column.heading));
    headings.append(QStringLiteral("File"));
    return headings;
}

QString resultCell(const RecordLibrary& library, RecordRef ref, int column)
{
    if (column == int(ResultColumn::File))
        return library.file(ref.file).name;
    return library.field(ref, kShownColumns[size_t(column)].field);
}

QStringList resultRow(const RecordLibrary& library, RecordRef ref)
{
    QStringList row;
    for (int c = 0; c < kResultColumns; ++c)
        row.append(resultCell(library, ref, c));
    return row;
}

void sortResults(const RecordLibrary& library, std::vector<RecordRef>& refs, int column, Qt::SortOrder order)
{
    const auto sortBy = [&](auto less) {
        if (order == Qt::AscendingOrder)
            std::stable_sort(refs.begin(), refs.end(), less);
        else
            std::stable_sort(refs.begin(), refs.end(), [&less](RecordRef a, RecordRef b) { return less(b, a); });
    };
    switch (ResultColumn(column)) {
    case ResultColumn::Species: {
        const std::vector<int>& rank = library.speciesAlphaRank();
        sortBy([&](RecordRef a, RecordRef b) {
            return rank[size_t(library.entry(a).species)] < rank[size_t(library.entry(b).species)];
        });
        return;
    }
    case ResultColumn::Site: {
        const std::vector<int>& rank = library.siteAlphaRank();
        sortBy([&](RecordRef a, RecordRef b) {
            return rank[size_t(library.entry(a).site)] < rank[size_t(library.entry(b).site)];
        });
        return;
    }
    case ResultColumn::Date:
        sortBy([&](RecordRef a, RecordRef b) { return library.entry(a).day < library.entry(b).day; });
        return;
    case ResultColumn::Number:
        sortBy([&](RecordRef a, RecordRef b) { return library.entry(a).quantity < library.entry(b).quantity; });
        return;
    case ResultColumn::File:
        sortBy([](RecordRef a, RecordRef b) { return a.file < b.file; });
        return;
    default:
        break;
    }
    const int field = int(kShownColumns[size_t(column)].field);
    sortBy([&](RecordRef a, RecordRef b) {
        QByteArray sa, sb;
        return compareFolded(fieldView(library.file(a.file).rows, a.row, field, sa),
                             fieldView(library.file(b.file).rows, b.row, field, sb)) < 0;
    });
}

} // namespace mera
