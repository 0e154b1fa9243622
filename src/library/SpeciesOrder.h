#pragma once

#include <QString>
#include <QStringList>

namespace mera {

class RefDb;

// The verified species of the reference database in its own order: the British List order the database
// was built in. Empty on a failure (errorText says why).
QStringList referenceSpeciesOrder(RefDb& db);

// The same from the database of a data folder, or the shipped one when the folder holds none; opens and
// closes it. Empty, with the reason, when neither can be opened.
QStringList referenceSpeciesOrder(const QString& dataFolder, QString* errorText = nullptr);

} // namespace mera
