#include "export/SensitiveSpecies.h"

#include "support/AppPaths.h"

#include <QFile>

namespace mera {

QString plainName(const QString& name)
{
    QString plain = name;
    plain.remove(QStringLiteral("**"));
    plain.remove(QStringLiteral("(R)"), Qt::CaseInsensitive);
    return plain.simplified();
}

bool SensitiveSpecies::load(const QString& fName)
{
    m_names.clear();
    QFile file(fName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> cells = lines[i].trimmed().split('\t');
        if (cells.size() >= 2)
            add(QString::fromUtf8(cells[0]), QString::fromUtf8(cells[1]));
    }
    return true;
}

void SensitiveSpecies::add(const QString& vernacular, const QString& scientific)
{
    if (!vernacular.trimmed().isEmpty())
        m_names.insert(plainName(vernacular).toCaseFolded());
    if (!scientific.trimmed().isEmpty())
        m_names.insert(scientific.simplified().toCaseFolded());
}

bool SensitiveSpecies::contains(const QString& vernacular, const QString& scientific) const
{
    if (m_names.isEmpty())
        return false;
    const QString latin = scientific.simplified().toCaseFolded();
    if (!latin.isEmpty())
        return m_names.contains(latin);
    return m_names.contains(plainName(vernacular).toCaseFolded());
}

QString SensitiveSpecies::defaultFile()
{
    return AppPaths::programDir() + QStringLiteral("/sensitive-species.tsv");
}

} // namespace mera
