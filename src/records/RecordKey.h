#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

namespace mera {

// A 64-bit hash of a record's line with case folded away, so that two lines that are the same record
// ignoring case have the same key. Computed straight from the Windows-1252 bytes a record is kept in,
// without making a folded copy; equal keys still need the lines compared, as unequal lines may share one.
quint64 foldedKey(QByteArrayView cp1252Line);
quint64 foldedKey(const QString& line);

} // namespace mera
