#include "records/RecordEdits.h"

#include "records/RecordStore.h"

namespace mera {

bool isCount(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

QStringList withField(QStringList fields, RecordField field, const QString& text)
{
    while (fields.size() < RecordRows::kFields)
        fields << QString();
    fields[int(field)] = RecordRows::cleanField(text);
    return fields;
}

} // namespace mera
