#pragma once

#include "entry/PickerSearch.h"

#include <QList>
#include <QString>

namespace mera {

// One line of the quick entry: a count and a species (by code, any word or name), in either order, and
// an optional comment after the species: "7 bt", "bt 7", "2 gc singing", "1 red kite".
struct QuickLine {
    enum class Fault {
        None,
        Empty,     // nothing typed
        NoSpecies, // a count and nothing after it
        BadCount,  // a number the count box refuses ("2.5", "-3", figures of another script): count holds it
        Unknown,   // no species goes by the words typed
        Ambiguous, // several do: choices holds them, best first
    };
    Fault fault = Fault::None;
    QString count;          // the digits typed; "1" when none were
    qsizetype species = -1; // index in the species list
    QString speciesWords;   // the words taken for the species
    QString comment;
    QList<qsizetype> choices;
};

// Reads a quick entry line against the species list. A code right after the count is the species;
// otherwise the species is the longest run of words that names any, and a name given whole settles it
// among several. The words after the species are the comment.
QuickLine parseQuickLine(const QString& line, const PickerSearch& species);

} // namespace mera
