#pragma once

#include <QString>
#include <QStringList>

namespace mera {

// The record fields the grid's edits change.
constexpr int kQuantityField = 8;
constexpr int kCommentsField = 13;

// A count a record may hold: one or more digits, as the number box lets them be typed.
bool IsCount(const QString& text);

// The record's fields with one of them replaced, cleaned as the store would keep it.
QStringList WithField(QStringList fields, int col, const QString& text);

} // namespace mera
