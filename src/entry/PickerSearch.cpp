#include "entry/PickerSearch.h"

#include <algorithm>
#include <climits>

namespace mera {

namespace {
bool anyBegins(const QStringList& words, const QString& prefix)
{
    return std::any_of(words.cbegin(), words.cend(), [&](const QString& word) { return word.startsWith(prefix); });
}
} // namespace

QString PickerSearch::fold(const QString& text)
{
    QString folded;
    folded.reserve(text.size());
    bool space = true; // no space at the start, none doubled
    for (const QChar ch : text.normalized(QString::NormalizationForm_D)) {
        if (ch.category() == QChar::Mark_NonSpacing || ch == QLatin1Char('.') || ch == QLatin1Char('\'') ||
            ch == QChar(0x2019))
            continue;
        if (ch.isLetterOrNumber()) {
            folded += ch.toCaseFolded();
            space = false;
        } else if (!space) {
            folded += QLatin1Char(' ');
            space = true;
        }
    }
    if (folded.endsWith(QLatin1Char(' ')))
        folded.chop(1);
    return folded;
}

QStringList PickerSearch::words(const QString& folded)
{
    return folded.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void PickerSearch::assign(const QList<SearchEntry>& entries)
{
    m_entries.clear();
    m_entries.reserve(size_t(entries.size()));
    for (const SearchEntry& entry : entries) {
        Folded folded;
        folded.wholeName = fold(entry.name);
        folded.name = entry.name;
        folded.nameWords = words(folded.wholeName);
        for (const QString& other : entry.otherNames)
            folded.otherWords += words(fold(other));
        for (const QString& code : entry.codes) {
            QString squeezed = fold(code).remove(QLatin1Char(' '));
            if (!squeezed.isEmpty())
                folded.codes.append(squeezed);
        }
        m_entries.push_back(std::move(folded));
    }
    m_rank.assign(m_entries.size(), INT_MAX);
}

void PickerSearch::setPreferred(const QList<qsizetype>& indexes)
{
    m_rank.assign(m_entries.size(), INT_MAX);
    int place = 0;
    for (const qsizetype index : indexes) {
        if (index >= 0 && index < size() && m_rank[size_t(index)] == INT_MAX)
            m_rank[size_t(index)] = place++;
    }
}

SearchMatch PickerSearch::matchOf(const Folded& entry, const QString& whole, const QString& squeezed,
                                  const QStringList& typedWords) const
{
    if (entry.codes.contains(squeezed))
        return SearchMatch::Code;
    if (entry.wholeName.startsWith(whole))
        return SearchMatch::Name;
    bool inName = true;
    bool inAny = true;
    for (const QString& word : typedWords) {
        const bool name = anyBegins(entry.nameWords, word);
        inName = inName && name;
        inAny = inAny && (name || anyBegins(entry.otherWords, word));
        if (!inAny)
            return SearchMatch::None;
    }
    return inName ? SearchMatch::Words : SearchMatch::OtherWords;
}

QList<PickerSearch::Found> PickerSearch::find(const QString& typed, qsizetype limit) const
{
    const QString whole = fold(typed);
    if (whole.isEmpty())
        return {};
    QString squeezed = whole;
    squeezed.remove(QLatin1Char(' '));
    const QStringList typedWords = words(whole);

    QList<Found> found;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const SearchMatch match = matchOf(m_entries[i], whole, squeezed, typedWords);
        if (match != SearchMatch::None)
            found.append({qsizetype(i), match});
    }
    const auto better = [this](const Found& a, const Found& b) {
        if (a.match != b.match)
            return a.match < b.match;
        const int rankA = m_rank[size_t(a.index)];
        const int rankB = m_rank[size_t(b.index)];
        return rankA != rankB ? rankA < rankB : a.index < b.index;
    };
    if (limit >= 0 && limit < found.size()) {
        std::partial_sort(found.begin(), found.begin() + limit, found.end(), better);
        found.resize(limit);
    } else {
        std::sort(found.begin(), found.end(), better);
    }
    return found;
}

} // namespace mera
