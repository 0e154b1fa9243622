#include "entry/RecordBuilder.h"

#include "entry/DateCheck.h"

namespace mera {

namespace {
const QString kUnverified = QStringLiteral("**");
const QString kMyGarden = QStringLiteral("My Garden");
} // namespace

QStringList buildRecord(const RecordEntry& entry)
{
    const QString species = entry.speciesVerified ? entry.species : entry.species + kUnverified;
    QString site;
    if (isMyGardenSite(entry.site))
        site = QStringLiteral("**Garden ") + entry.userTown + QLatin1Char(' ') + entry.userName;
    else
        site = entry.siteVerified ? entry.site : entry.site + kUnverified;
    // The checks have read the date before a record is built; an unreadable one is kept as typed.
    const QDate date = parseRecordDate(entry.date);
    const QString dateText = date.isValid() ? formatRecordDate(date) : entry.date;
    return {species,
            entry.latin,
            site,
            entry.grid,
            QStringLiteral("55"),
            entry.recorder,
            entry.recorder,
            dateText,
            entry.num,
            QStringLiteral("Field record / observation"),
            QStringLiteral("0"),
            QStringLiteral("Not Recorded"),
            QStringLiteral("Not Recorded"),
            entry.comment};
}

QString recordLine(const QStringList& fields)
{
    return fields.join(QLatin1Char('\t'));
}

bool isRareSpecies(const QString& species)
{
    return species.contains(QLatin1String("(R)"), Qt::CaseInsensitive);
}

bool isMyGardenSite(const QString& siteText)
{
    return siteText.compare(kMyGarden, Qt::CaseInsensitive) == 0;
}

bool isMyGardenPick(const QString& siteText)
{
    // Only blanks are trimmed, as the picker always did.
    qsizetype from = 0;
    qsizetype to = siteText.size();
    while (from < to && siteText[from] == QLatin1Char(' '))
        ++from;
    while (to > from && siteText[to - 1] == QLatin1Char(' '))
        --to;
    return isMyGardenSite(siteText.sliced(from, to - from));
}

} // namespace mera
