#include "entry/AutoComplete.h"

#include "entry/KeyFilter.h"

#include <algorithm>
#include <numeric>

namespace mera {

void AutoCompleteList::assign(const QStringList& entries)
{
    m_entries = entries;
    const qsizetype n = entries.size();
    QStringList folded;
    folded.reserve(n);
    for (const QString& e : entries)
        folded << e.toCaseFolded();
    std::vector<qsizetype> order(size_t(n), 0);
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return folded[a] < folded[b]; });

    // Entries sharing a prefix are neighbours once sorted; a min-tree over their list indexes then gives the
    // first of them in list order.
    m_sortedFolded.clear();
    m_sortedFolded.reserve(n);
    m_leaves = 1;
    while (m_leaves < n)
        m_leaves *= 2;
    m_minTree.assign(size_t(2 * m_leaves), n);
    for (qsizetype i = 0; i < n; ++i) {
        m_sortedFolded << folded[order[size_t(i)]];
        m_minTree[size_t(m_leaves + i)] = order[size_t(i)];
    }
    for (qsizetype i = m_leaves - 1; i > 0; --i)
        m_minTree[size_t(i)] = std::min(m_minTree[size_t(2 * i)], m_minTree[size_t(2 * i + 1)]);
}

qsizetype AutoCompleteList::firstMatch(const QString& prefix) const
{
    const QString key = prefix.toCaseFolded();
    const auto begin = std::lower_bound(m_sortedFolded.cbegin(), m_sortedFolded.cend(), key);
    const auto end =
        std::partition_point(begin, m_sortedFolded.cend(), [&](const QString& e) { return e.startsWith(key); });
    qsizetype lo = (begin - m_sortedFolded.cbegin()) + m_leaves;
    qsizetype hi = (end - m_sortedFolded.cbegin()) + m_leaves;
    qsizetype best = m_entries.size();
    while (lo < hi) {
        if (lo & 1)
            best = std::min(best, m_minTree[size_t(lo++)]);
        if (hi & 1)
            best = std::min(best, m_minTree[size_t(--hi)]);
        lo /= 2;
        hi /= 2;
    }
    return best < m_entries.size() ? best : -1;
}

TypeAheadResult AutoCompleteCombo(const AutoCompleteList& list, const QString& text, qsizetype caret, int keyAscii)
{
    TypeAheadResult result;
    const qsizetype p = std::clamp(caret, qsizetype(0), text.size());
    if (keyAscii == kKeyEnter || keyAscii == kKeyEscape)
        return result;

    QString prefix;
    if (keyAscii == kKeyBackspace) {
        // With the caret before the first character there is nothing to take back: the box deletes any
        // selection itself.
        if (p == 0 && text.size() > 1)
            return result;
        if (text.size() <= 1 || p == 1) {
            result.apply = true; // emptied; the Backspace goes on to the empty box
            return result;
        }
        prefix = text.left(p - 1);
    } else if (keyAscii < 32 || keyAscii == 127 || keyAscii > 0xFFFF) {
        // Refused by the key filter (or a stray control code): nothing may reach the box.
        result.consumed = true;
        return result;
    } else {
        prefix = text.left(p) + QChar(char16_t(keyAscii));
    }

    result.consumed = true;
    if (list.isEmpty()) {
        // Nothing to complete from: a typed character is dropped, a Backspace still shortens.
        if (keyAscii == kKeyBackspace) {
            result.apply = true;
            result.text = prefix;
            result.caret = prefix.size();
            result.selStart = result.caret;
        }
        return result;
    }

    result.apply = true;
    result.index = list.firstMatch(prefix);
    if (result.index < 0) {
        result.text = prefix;
        result.caret = prefix.size();
        result.selStart = result.caret;
        return result;
    }
    result.text = list.entry(result.index);
    const qsizetype n = std::min(prefix.size(), result.text.size());
    result.caret = n;
    result.selStart = n;
    result.selLength = result.text.size() - n;
    return result;
}

} // namespace mera
