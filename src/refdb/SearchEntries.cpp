#include "refdb/SearchEntries.h"

#include "refdb/Abbreviations.h"
#include "refdb/RefDb.h"

#include <QHash>

namespace mera {

bool speciesSearchEntries(RefDb& db, QList<SearchEntry>& entries)
{
    entries.clear();
    QList<SpeciesCode> codes;
    if (!db.readSpeciesCodes(codes))
        return false;
    QHash<QString, QStringList> codesOf;
    for (const SpeciesCode& code : codes)
        codesOf[code.Taxon.toCaseFolded()] << code.Code2 << code.Code5;
    return db.read(QStringLiteral("SELECT Species, Taxon FROM Speciesinorder"), {}, [&](const auto& row) {
        const QString taxon = row.text(1);
        entries.append({row.text(0), {taxon}, codesOf.value(taxon.toCaseFolded())});
    });
}

bool siteSearchEntries(RefDb& db, QList<SearchEntry>& entries)
{
    entries.clear();
    // Without the list the sites are still found by their own words.
    QList<Abbreviation> abbreviations;
    readAbbreviations(abbreviationsFilePath(), abbreviations);
    QHash<QString, QString> wholeSite;
    for (const Abbreviation& a : abbreviations)
        wholeSite.insert(a.Abbreviation, a.Site);
    return db.read(QStringLiteral("SELECT Location FROM Sitesinorder"), {}, [&](const auto& row) {
        const QString name = row.text(0);
        const QString whole = wholeSite.value(abbreviationOf(name));
        entries.append({name, whole.isEmpty() ? QStringList() : QStringList{whole}, {}});
    });
}

} // namespace mera
