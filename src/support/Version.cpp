#include "support/Version.h"

#include "MeraVersion.h"

#include <QStringList>

namespace mera {

QString programVersion()
{
    return plainVersion(QStringLiteral(MERA_VERSION_STRING));
}

QString plainVersion(const QString& dotted)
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
