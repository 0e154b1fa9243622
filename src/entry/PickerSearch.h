#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace mera {

// One entry of a picker's list as the search sees it: its name, other names it goes by (a species'
// scientific name, the whole name behind a site's abbreviation) and its codes ("BT", "BLUTI").
struct SearchEntry {
    QString name;
    QStringList otherNames;
    QStringList codes;
};

// How an entry matched; the lower, the better.
enum class SearchMatch {
    Code,       // the whole typed text is one of its codes
    Name,       // its name begins with the typed text
    Words,      // each typed word begins a word of its name
    OtherWords, // each typed word begins a word of its name or of another name
    None,
};

// Finds a picker's entries by any word, code or other name, case and accents aside ("gull" lists the
// gulls, "bt" and "bluti" Blue Tit, "troglo" Wren). Entries are known by their index in the picker's list.
class PickerSearch {
public:
    void assign(const QList<SearchEntry>& entries);
    qsizetype size() const { return qsizetype(m_entries.size()); }
    const QString& name(qsizetype index) const { return m_entries[size_t(index)].name; }

    // Entries to put first in their kind of match (the site's own species, the recent ones), best first.
    void setPreferred(const QList<qsizetype>& indexes);

    struct Found {
        qsizetype index;
        SearchMatch match;
    };
    // The entries that match typed, best match first; within one kind of match the preferred first, in
    // their order, then the rest in list order. At most limit of them (all with limit < 0).
    QList<Found> find(const QString& typed, qsizetype limit = -1) const;

    // Lower case without accents; full stops ("B.") and apostrophes are dropped and any other mark
    // between words becomes a space, so that "black headed" finds "Black-headed", "brunnichs" Brunnich's.
    static QString fold(const QString& text);
    // The words of a folded text.
    static QStringList words(const QString& folded);

private:
    struct Folded {
        QString name;
        QString wholeName; // folded, with its words joined by single spaces
        QStringList nameWords;
        QStringList otherWords;
        QStringList codes;
    };
    SearchMatch matchOf(const Folded& entry, const QString& whole, const QString& squeezed,
                        const QStringList& typedWords) const;

    std::vector<Folded> m_entries;
    std::vector<int> m_rank; // per entry: its place among the preferred, or INT_MAX
};

} // namespace mera
