#include "export/RecordId.h"

#include <QByteArray>
#include <QUuid>

namespace mera {

namespace {
// Ours alone, fixed for good: changing it would change every ID already sent.
const QUuid kRecordNamespace(QStringLiteral("{3f6b2d94-8c1e-4a57-b0d3-6e29f4a18c75}"));
} // namespace

QString recordId(QByteArrayView utf8Fields, int occurrence)
{
    if (occurrence <= 1)
        return QUuid::createUuidV5(kRecordNamespace, utf8Fields.toByteArray()).toString(QUuid::WithoutBraces);
    QByteArray name = utf8Fields.toByteArray();
    name += '#' + QByteArray::number(occurrence);
    return QUuid::createUuidV5(kRecordNamespace, name).toString(QUuid::WithoutBraces);
}

} // namespace mera
