#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace mera {

// A picker's list, folded and sorted once so that each key press finds the first entry (in list order)
// that begins with a prefix without walking the list.
class AutoCompleteList {
public:
    AutoCompleteList() = default;
    explicit AutoCompleteList(const QStringList& entries) { assign(entries); }

    void assign(const QStringList& entries);
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QString& entry(qsizetype index) const { return m_entries[index]; }
    const QStringList& entries() const { return m_entries; }

    // Index of the first entry whose beginning equals prefix, ignoring case; -1 when none does.
    qsizetype firstMatch(const QString& prefix) const;

private:
    QStringList m_entries;
    QStringList m_sortedFolded;       // folded entries in code-unit order
    std::vector<qsizetype> m_minTree; // smallest list index over ranges of m_sortedFolded
    qsizetype m_leaves = 0;
};

// What one key press does to a picker.
struct TypeAheadResult {
    bool consumed = false; // the key is used up; otherwise it goes on to the box
    bool apply = false;    // the box takes the text, list index, caret and selection below
    QString text;
    qsizetype index = -1; // list index, -1 for none
    qsizetype caret = 0;
    qsizetype selStart = 0;
    qsizetype selLength = 0;
};

// One key press (character code after the key filter) on a picker holding text with the caret (the start
// of the selection, if any) at caret. Enter and Escape pass untouched; Backspace shortens the typed prefix;
// any other character extends it; the first entry beginning with the prefix fills the box with its untyped
// rest selected. A code already refused (0) or any other control code leaves the box as it is.
TypeAheadResult AutoCompleteCombo(const AutoCompleteList& list, const QString& text, qsizetype caret, int keyAscii);

} // namespace mera
