#pragma once

#include <QString>

class QComboBox;

namespace mera {

class RefDb;

// Appends the column of a table or ordered view to the combo's list in one go, in the order the
// source gives. The list is not emptied first, and the box's text and selection are left alone.
void FillCombo(RefDb& db, const QString& source, const QString& column, QComboBox* combo);

} // namespace mera
