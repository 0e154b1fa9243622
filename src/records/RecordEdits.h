#pragma once

#include "records/RecordStore.h"

#include <QString>
#include <QStringList>

namespace mera {

// A count a record may hold: one or more digits, as the number box lets them be typed.
bool isCount(const QString& text);

// The record's fields with one of them replaced, cleaned as the store would keep it.
QStringList withField(QStringList fields, RecordField field, const QString& text);

} // namespace mera
