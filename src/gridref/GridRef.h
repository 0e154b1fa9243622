#pragma once

#include <QString>

namespace mera {

enum class GridRefCheck {
    Accepted,
    Refused,       // malformed: refused without a word
    RefusedPrefix, // well formed but outside SK, SP and TF: the user is told why
};

// The rule alone, without showing anything.
GridRefCheck ClassifyGridRef(const QString& gridRef);

inline const QString kGridPrefixMessage =
    QStringLiteral("Only the Grid Prefix Letter 'SK', 'SP' and 'TF' are permitted.\r\nThe Grid Reference is Invalid");

// True when acceptable; a wrong prefix shows its message ("Data Entry Error") before returning false.
bool CheckGridRef(const QString& gridRef);

// The key rule of a grid-reference box: given the key's character code and the length of the box's
// text before the key, returns the code to let through (possibly made a capital) or 0 to drop it.
int GridRefKey(int keyAscii, qsizetype textLength);

} // namespace mera
