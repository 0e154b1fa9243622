#include "support/Version.h"

#include <QStringList>

namespace mera {

QString ProgramVersion()
{
    return PlainVersion(QStringLiteral(MERA_VERSION));
}

QString PlainVersion(const QString& dotted)
{
    QStringList parts;
    for (const QString& part : dotted.split(u'.')) {
        bool ok = false;
        const qulonglong number = part.trimmed().toULongLong(&ok);
        if (ok)
            parts << QString::number(number);
    }
    return parts.join(u'.');
}

} // namespace mera
