#include "records/RarityReport.h"

#include "records/RecordStore.h"

#include <QFileInfo>

namespace mera {

namespace {
QString withoutMarks(QString text)
{
    if (text.endsWith(QLatin1String("**")))
        text.chop(2);
    if (text.endsWith(QLatin1String(" (R)")))
        text.chop(4);
    return text;
}

// Letters, digits, spaces, hyphens and apostrophes stay; anything else, a path separator above all,
// becomes a hyphen.
QString safeNamePart(const QString& text)
{
    QString part;
    for (const QChar ch : text)
        part += ch.isLetterOrNumber() || ch == QLatin1Char(' ') || ch == QLatin1Char('\'') ? ch : QLatin1Char('-');
    return part.trimmed();
}
} // namespace

RarityReport RarityReport::fromRecord(const QStringList& record)
{
    const auto field = [&](RecordField f) { return record.value(int(f)); };
    RarityReport report;
    report.species = withoutMarks(field(RecordField::Vernacular));
    report.latin = field(RecordField::Taxon);
    report.date = field(RecordField::Date);
    report.site = field(RecordField::Site);
    if (report.site.endsWith(QLatin1String("**")))
        report.site.chop(2);
    report.gridRef = field(RecordField::Gridref);
    report.count = field(RecordField::Quantity);
    report.observer = field(RecordField::Recorder);
    return report;
}

QString RarityReport::text() const
{
    const QString crLf = QStringLiteral("\r\n");
    QString body = description;
    body.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\n'), crLf);
    return QStringLiteral("Description of a Rarity") + crLf + crLf + QStringLiteral("Species: ") + species +
           crLf + QStringLiteral("Scientific name: ") + latin + crLf + QStringLiteral("Date: ") + date + crLf +
           QStringLiteral("Site: ") + site + crLf + QStringLiteral("Grid reference: ") + gridRef + crLf +
           QStringLiteral("Number: ") + count + crLf + QStringLiteral("Observer: ") + observer + crLf +
           QStringLiteral("Other observers: ") + otherObservers + crLf +
           QStringLiteral("Conditions and optics: ") + conditions + crLf + crLf + QStringLiteral("Description:") +
           crLf + body;
}

QString rarityReportPath(const QString& monthFilePath, const RarityReport& report)
{
    const QFileInfo month(monthFilePath);
    const QString stem = month.path() + QLatin1Char('/') + month.completeBaseName() + QLatin1Char(' ') +
                         safeNamePart(report.species) + QLatin1Char(' ') + safeNamePart(report.date);
    QString path = stem + QStringLiteral(".txt");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QStringLiteral(" (%1).txt").arg(n);
    return path;
}

} // namespace mera
