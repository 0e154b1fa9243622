#include "refdb/ui/FillCombo.h"

#include "refdb/DBfuncs.h"
#include "refdb/RefDb.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace mera {

bool FillCombo(RefDb& db, const QString& source, const QString& column, QComboBox* combo)
{
    const QStringList items = readColumn(db, source, column);
    if (items.isEmpty())
        return db.errorText().isEmpty();
    addToCombo(items, combo);
    return true;
}

void addToCombo(const QStringList& items, QComboBox* combo)
{
    if (items.isEmpty())
        return;
    // Adding to a list changes neither the box's text nor its choice, and raises none of its events;
    // the box would otherwise pick the first entry of a list that was empty.
    const QSignalBlocker quiet(combo);
    const int index = combo->currentIndex();
    const QString text = combo->currentText();
    combo->addItems(items);
    if (combo->currentIndex() != index) {
        combo->setCurrentIndex(index);
        if (combo->isEditable())
            combo->setEditText(text);
    }
}

} // namespace mera
