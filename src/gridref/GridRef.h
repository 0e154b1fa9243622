#pragma once

#include <QString>

namespace mera {

enum class GridRefCheck {
    Accepted,
    Refused,       // malformed: refused without a word
    RefusedPrefix, // well formed but outside SK, SP and TF: the user is told why
};

// Two capitals then digits, and a prefix of SK, SP or TF.
GridRefCheck CheckGridRef(const QString& gridRef);

// The key rule of a grid-reference box: given the key's character code and the length of the box's
// text before the key, returns the code to let through (possibly made a capital) or 0 to drop it.
int gridRefKey(int keyAscii, qsizetype textLength);

} // namespace mera
