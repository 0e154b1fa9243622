#include "entry/QuickLine.h"

#include <algorithm>

namespace mera {

namespace {
// The figures the count box takes, as its key rule does.
bool isCount(const QString& word)
{
    return !word.isEmpty() &&
           std::all_of(word.cbegin(), word.cend(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
}

// A number all the same, which must not be taken for a word of the species or the comment.
bool looksLikeCount(const QString& word)
{
    static const QString signs = QStringLiteral(".,-+");
    return std::any_of(word.cbegin(), word.cend(), [](QChar ch) { return ch.isDigit(); }) &&
           std::all_of(word.cbegin(), word.cend(), [](QChar ch) { return ch.isDigit() || signs.contains(ch); });
}

// The folded name without the rarity mark, so that "red kite" is the whole of "Red Kite (R)".
QString bareName(const QString& name)
{
    static const QString mark = QStringLiteral(" (R)");
    return PickerSearch::fold(name.endsWith(mark) ? name.chopped(mark.size()) : name);
}
} // namespace

QuickLine parseQuickLine(const QString& line, const PickerSearch& species)
{
    QuickLine parsed;
    QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        parsed.fault = QuickLine::Fault::Empty;
        return parsed;
    }
    // A number the count box would refuse is told, not taken for a word of the species or the comment.
    if (!isCount(words.first())) {
        for (const QString& word : {words.first(), words.size() > 1 ? words.last() : QString()}) {
            if (looksLikeCount(word) && !isCount(word)) {
                parsed.fault = QuickLine::Fault::BadCount;
                parsed.count = word;
                return parsed;
            }
        }
    }
    if (isCount(words.first())) {
        parsed.count = words.takeFirst();
    } else if (words.size() > 1 && isCount(words.last())) {
        parsed.count = words.takeLast();
    } else {
        parsed.count = QStringLiteral("1");
    }
    if (words.isEmpty()) {
        parsed.fault = QuickLine::Fault::NoSpecies;
        return parsed;
    }
    // A code in first place is the species, whatever follows: the rest is the comment.
    const QList<PickerSearch::Found> byCode = species.find(words.first(), 2);
    if (byCode.size() == 1 || (!byCode.isEmpty() && byCode.first().match == SearchMatch::Code &&
                               byCode.last().match != SearchMatch::Code)) {
        if (byCode.first().match == SearchMatch::Code) {
            parsed.species = byCode.first().index;
            parsed.speciesWords = words.first();
            parsed.comment = words.sliced(1).join(QLatin1Char(' '));
            return parsed;
        }
    }
    for (qsizetype taken = words.size(); taken > 0; --taken) {
        const QString phrase = words.first(taken).join(QLatin1Char(' '));
        const QList<PickerSearch::Found> found = species.find(phrase);
        if (found.isEmpty())
            continue;
        parsed.speciesWords = phrase;
        parsed.comment = words.sliced(taken).join(QLatin1Char(' '));
        qsizetype chosen = -1;
        if (found.size() == 1 || (found.first().match == SearchMatch::Code &&
                                  found.value(1).match != SearchMatch::Code))
            chosen = found.first().index;
        const QString folded = PickerSearch::fold(phrase);
        for (qsizetype i = 0; chosen < 0 && i < found.size(); ++i) {
            if (bareName(species.name(found[i].index)) == folded)
                chosen = found[i].index;
        }
        if (chosen < 0) {
            parsed.fault = QuickLine::Fault::Ambiguous;
            for (const PickerSearch::Found& f : found)
                parsed.choices.append(f.index);
            return parsed;
        }
        parsed.species = chosen;
        return parsed;
    }
    parsed.fault = QuickLine::Fault::Unknown;
    parsed.speciesWords = words.join(QLatin1Char(' '));
    return parsed;
}

} // namespace mera
