#pragma once

#include <QComboBox>
#include <QList>
#include <QStringList>

namespace mera {

// True when the box holds exactly these items (and these numbers as their data, when given): after a save
// most lists of names are as they were, and rebuilding hundreds of items each time would be for nothing.
inline bool holdsItems(const QComboBox* box, const QStringList& texts, const QList<int>* data = nullptr)
{
    if (box->count() != texts.size())
        return false;
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemText(i) != texts[i])
            return false;
        if (data && box->itemData(i) != QVariant((*data)[i]))
            return false;
    }
    return true;
}

} // namespace mera
