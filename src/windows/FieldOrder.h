#pragma once

#include <QString>

namespace mera {

// Orders two texts of one record field for sorting a grid column: dates ("dd/mm/yyyy") by day, counts by
// number, everything else alphabetically without regard to case. A text that cannot be read as a date or
// a number comes after every one that can. Negative, zero or positive, as a comparison.
int compareFieldTexts(int field, const QString& a, const QString& b);

} // namespace mera
