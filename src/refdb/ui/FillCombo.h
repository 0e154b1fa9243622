#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

namespace mera {

class RefDb;

// Appends the column of a table or ordered view to the combo's list in one go, in the order the
// source gives. The list is not emptied first, and the box's text and selection are left alone.
// False when the database could not be read (the reason in db.errorText()).
bool FillCombo(RefDb& db, const QString& source, const QString& column, QComboBox* combo);
// The same with a list already read.
void addToCombo(const QStringList& items, QComboBox* combo);

} // namespace mera
