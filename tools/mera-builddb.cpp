// Builds the shipped species and sites database from the data files kept with the sources.
// Usage: mera-builddb <data folder> <settings file> <database file> <program's settings file>
// The key is read from the settings file so that it never stands on a command line. The program's settings
// file is that file with the key as SQLCipher derives it for the database just built (its raw key), so that
// the program's start skips the derivation.

#include "gridref/GridRef.h"
#include "entry/TextCheck.h"
#include "refdb/Abbreviations.h"
#include "refdb/RefDb.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPasswordDigestor>
#include <QSet>
#include <QSettings>

#include <cstdio>

using namespace mera;

namespace {

struct Table {
    QStringList heading;
    QList<QStringList> rows;
    QString field(const QStringList& row, const char* name) const { return row.value(heading.indexOf(name)); }
};

bool fail(const QString& message)
{
    std::fprintf(stderr, "mera-builddb: %s\n", qPrintable(message));
    return false;
}

bool readTable(const QString& path, const QStringList& needed, Table& table)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(path + QStringLiteral(": ") + file.errorString());
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    table.heading = lines.value(0).trimmed().split(QLatin1Char('\t'));
    for (const QString& name : needed) {
        if (!table.heading.contains(name))
            return fail(path + QStringLiteral(": no column ") + name);
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            table.rows.append(line.split(QLatin1Char('\t')));
    }
    return true;
}

// The program's name check takes plain letters only: "Brünnich's" is stored as "Brunnich's".
QString withoutAccents(const QString& name)
{
    QString plain;
    for (const QChar ch : name.normalized(QString::NormalizationForm_D)) {
        if (ch.category() != QChar::Mark_NonSpacing)
            plain += ch;
    }
    return plain;
}

bool buildSpecies(const QString& dataDir, QList<SpeciesEntry>& species)
{
    Table list;
    Table county;
    if (!readTable(dataDir + QStringLiteral("/british-list.tsv"), {"vernacular", "scientific", "bbrc_species"}, list) ||
        !readTable(dataDir + QStringLiteral("/county-rarities-example.tsv"), {"vernacular", "scientific"}, county))
        return false;
    // County rarities are matched on the scientific name, which is the same in both lists.
    QSet<QString> countyRare;
    for (const QStringList& row : county.rows)
        countyRare.insert(county.field(row, "scientific"));
    QSet<QString> names;
    for (const QStringList& row : list.rows) {
        const QString scientific = list.field(row, "scientific");
        QString name = withoutAccents(list.field(row, "vernacular"));
        const bool countyRarity = countyRare.remove(scientific);
        if (countyRarity || list.field(row, "bbrc_species") == QLatin1String("Y"))
            name += QStringLiteral(" (R)");
        if (!CheckText(name) || !CheckText(scientific))
            return fail(QStringLiteral("species name refused by the name check: ") + name + QLatin1Char('/') +
                        scientific);
        if (names.contains(name.toLower()))
            return fail(QStringLiteral("species listed twice: ") + name);
        names.insert(name.toLower());
        species.append({name, scientific, true});
    }
    if (!countyRare.isEmpty())
        return fail(QStringLiteral("county rarities not on the British List: ") +
                    QStringList(countyRare.cbegin(), countyRare.cend()).join(QStringLiteral(", ")));
    return true;
}

// The BTO's codes, joined to the species by the scientific name; no code may name two species.
bool buildCodes(const QString& dataDir, const QList<SpeciesEntry>& species, QList<SpeciesCode>& codes)
{
    Table table;
    if (!readTable(dataDir + QStringLiteral("/bto-codes.tsv"), {"scientific", "code2", "code5"}, table))
        return false;
    QSet<QString> taxa;
    for (const SpeciesEntry& entry : species)
        taxa.insert(entry.Taxon);
    QSet<QString> coded;
    QSet<QString> seen;
    for (const QStringList& row : table.rows) {
        const SpeciesCode code{table.field(row, "scientific"), table.field(row, "code2").toUpper(),
                               table.field(row, "code5").toUpper()};
        if (!taxa.contains(code.Taxon))
            return fail(QStringLiteral("species code for a species not on the British List: ") + code.Taxon);
        if (coded.contains(code.Taxon))
            return fail(QStringLiteral("species codes listed twice: ") + code.Taxon);
        coded.insert(code.Taxon);
        for (const QString& c : {code.Code2, code.Code5}) {
            if (c.isEmpty())
                continue;
            if (seen.contains(c))
                return fail(QStringLiteral("species code given to two species: ") + c);
            seen.insert(c);
        }
        codes.append(code);
    }
    return true;
}

bool buildSites(const QString& dataDir, QList<SiteEntry>& sites)
{
    Table table;
    if (!readTable(dataDir + QStringLiteral("/sites.tsv"), {"location", "gridref", "verified"}, table))
        return false;
    QList<Abbreviation> abbreviations;
    QString error;
    if (!readAbbreviations(dataDir + QStringLiteral("/abbreviations.tsv"), abbreviations, &error))
        return fail(error);
    QHash<QString, int> partsOf;
    for (const Abbreviation& a : abbreviations)
        partsOf.insert(a.Abbreviation, 0);
    if (abbreviations.size() != 15 || partsOf.size() != 15)
        return fail(QStringLiteral("abbreviations.tsv must hold 15 different abbreviations"));

    QSet<QString> names;
    for (const QStringList& row : table.rows) {
        const QString name = table.field(row, "location");
        const QString gridRef = table.field(row, "gridref");
        const qsizetype digits = gridRef.size() - 2;
        // "My Garden" takes the observer's own grid reference, so its row holds none.
        const bool garden = name == QLatin1String("My Garden") && gridRef.isEmpty();
        if (!CheckText(name))
            return fail(QStringLiteral("site name refused by the name check: ") + name);
        if (!garden && (CheckGridRef(gridRef) != GridRefCheck::Accepted || (digits != 4 && digits != 6)))
            return fail(QStringLiteral("site grid reference not SK, SP or TF with 4 or 6 digits: ") + name);
        if (names.contains(name.toLower()))
            return fail(QStringLiteral("site listed twice: ") + name);
        names.insert(name.toLower());
        const QString abbreviation = abbreviationOf(name);
        if (!abbreviation.isEmpty()) {
            if (!partsOf.contains(abbreviation))
                return fail(QStringLiteral("site named by an abbreviation not in abbreviations.tsv: ") + name);
            ++partsOf[abbreviation];
        }
        sites.append({name, gridRef, table.field(row, "verified") == QLatin1String("Y")});
    }
    if (!names.contains(QStringLiteral("my garden")))
        return fail(QStringLiteral("the site My Garden is missing"));
    for (auto it = partsOf.cbegin(); it != partsOf.cend(); ++it) {
        if (it.value() == 0)
            return fail(QStringLiteral("no site uses the abbreviation ") + it.key());
    }
    return true;
}

// SQLCipher 3 derives its key with PBKDF2-HMAC-SHA1, 64 000 rounds, over the salt in the file's first 16
// bytes; given as x'<hex>' it uses a key as it stands.
QByteArray rawKeyFor(const QString& key, const QString& database)
{
    QFile file(database);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray salt = file.read(16);
    if (salt.size() != 16)
        return {};
    const QByteArray derived =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha1, key.toUtf8(), salt, 64000, 32);
    return "x'" + derived.toHex() + "'";
}

// The settings with the raw key added, readable by the owner only, as the key itself is.
bool writeProgramSettings(const QString& from, const QString& to, const QByteArray& rawKey)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read ") + from);
    QByteArray text = in.readAll();
    if (!text.endsWith('\n'))
        text += '\n';
    text += "; The key as the database uses it, derived from Key when the database was built.\nRawKey=\"" + rawKey +
            "\"\n";
    QFile::remove(to);
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly) ||
        !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || out.write(text) != text.size())
        return fail(QStringLiteral("cannot write ") + to);
    return true;
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: mera-builddb <data folder> <settings file> <database file> <program's settings "
                             "file>\n");
        return 2;
    }
    const QString dataDir = QString::fromLocal8Bit(argv[1]);
    const QString settingsFile = QString::fromLocal8Bit(argv[2]);
    const QString target = QString::fromLocal8Bit(argv[3]);
    const QString programSettings = QString::fromLocal8Bit(argv[4]);

    const QString key = QSettings(settingsFile, QSettings::IniFormat).value(QStringLiteral("Database/Key")).toString();
    if (key.isEmpty()) {
        fail(settingsFile + QStringLiteral(": no database key"));
        return 1;
    }

    QList<SpeciesEntry> species;
    QList<SiteEntry> sites;
    QList<SpeciesCode> codes;
    if (!buildSpecies(dataDir, species) || !buildCodes(dataDir, species, codes) || !buildSites(dataDir, sites))
        return 1;

    // Built aside and moved into place, so a failed run never leaves half a database behind.
    const QString partial = target + QStringLiteral(".partial");
    QFile::remove(partial);
    RefDb db;
    QString error;
    if (!db.create(partial, key, &error) || !db.addSpecies(species) || !db.addSites(sites) || !db.addSpeciesCodes(codes)) {
        fail(error.isEmpty() ? db.errorText() : error);
        db.close();
        QFile::remove(partial);
        return 1;
    }
    db.close();
    // The raw key must open what was built, or the program would fall back to the slow way unseen.
    const QByteArray rawKey = rawKeyFor(key, partial);
    if (rawKey.isEmpty() || !db.open(partial, QString::fromLatin1(rawKey), &error) ||
        db.version() != RefDb::kSchemaVersion) {
        fail(QStringLiteral("the raw key does not open the database built"));
        db.close();
        QFile::remove(partial);
        return 1;
    }
    db.close();
    if (!writeProgramSettings(settingsFile, programSettings, rawKey))
        return 1;
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        fail(QStringLiteral("cannot move the database to ") + target);
        return 1;
    }
    std::printf("mera-builddb: %lld species, %lld species codes, %lld sites\n", qint64(species.size()),
                qint64(codes.size()), qint64(sites.size()));
    return 0;
}
