#include "refdb/Abbreviations.h"

#include "support/AppPaths.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace mera {

QString abbreviationsFilePath()
{
    return AppPaths::programDir() + QStringLiteral("/abbreviations.tsv");
}

bool readAbbreviations(const QString& path, QList<Abbreviation>& list, QString* errorText)
{
    const auto fail = [&](const QString& reason) {
        if (errorText)
            *errorText = QStringLiteral("The list of abbreviations could not be read: ") + reason;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QList<Abbreviation> read;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() < 2 || abbreviationOf(fields.at(0) + QStringLiteral(" x")) != fields.at(0))
            return fail(QStringLiteral("line %1 is not an abbreviation, a site and a note.").arg(i + 1));
        read.append({fields.at(0), fields.at(1), fields.value(2)});
    }
    list = read;
    return true;
}

QStringList abbreviationLines(QList<Abbreviation> list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const Abbreviation& a, const Abbreviation& b) { return a.Abbreviation < b.Abbreviation; });
    QStringList lines;
    for (const Abbreviation& a : list) {
        QString line = a.Abbreviation + u' ' + a.Site;
        if (!a.Note.isEmpty())
            line += QStringLiteral(" - ") + a.Note;
        lines << line;
    }
    return lines;
}

QString abbreviationOf(const QString& siteName)
{
    static const QRegularExpression pattern(QStringLiteral("^([A-Z]{2,4}) \\S"));
    const QRegularExpressionMatch match = pattern.match(siteName);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace mera
