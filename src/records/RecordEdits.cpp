#include "records/RecordEdits.h"

#include "records/RecordStore.h"

namespace mera {

bool IsCount(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

QStringList WithField(QStringList fields, int col, const QString& text)
{
    while (fields.size() < RecordRows::kFields)
        fields << QString();
    fields[col] = RecordRows::cleanField(text);
    return fields;
}

} // namespace mera
