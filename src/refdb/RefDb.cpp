#include "refdb/RefDb.h"

#include "support/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <sqlite3.h>

namespace mera {

namespace {
const QString kCannotOpen = QStringLiteral("The species and sites database could not be opened: ");

QString shown(const QString& path)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"');
}

// Jet compared text without regard to case; NOCASE on the columns gives "=", the indexes and the
// views the same rule.
const char* const kSchema[] = {
    "CREATE TABLE Species (Species TEXT NOT NULL COLLATE NOCASE, Taxon TEXT NOT NULL COLLATE NOCASE, "
    "Verified INTEGER NOT NULL DEFAULT 0 CHECK (Verified IN (0, 1)))",
    "CREATE TABLE Sites (Location TEXT NOT NULL COLLATE NOCASE, GridRef TEXT NOT NULL COLLATE NOCASE, "
    "Verified INTEGER NOT NULL DEFAULT 0 CHECK (Verified IN (0, 1)))",
    "CREATE INDEX SpeciesBySpecies ON Species (Species)",
    "CREATE INDEX SpeciesByTaxon ON Species (Taxon)",
    "CREATE INDEX SitesByLocation ON Sites (Location)",
    "CREATE INDEX SitesByGridRef ON Sites (GridRef)",
    "CREATE VIEW Speciesinorder AS SELECT Species, Taxon, Verified FROM Species ORDER BY Species, rowid",
    "CREATE VIEW Sitesinorder AS SELECT Location, GridRef, Verified FROM Sites ORDER BY Location, rowid",
};
// Added by version 2; a file of version 1 gets it when upgraded.
const char* const kCodesSchema[] = {
    "CREATE TABLE SpeciesCodes (Taxon TEXT NOT NULL COLLATE NOCASE, Code2 TEXT NOT NULL DEFAULT '' COLLATE NOCASE, "
    "Code5 TEXT NOT NULL DEFAULT '' COLLATE NOCASE)",
    "CREATE INDEX SpeciesCodesByTaxon ON SpeciesCodes (Taxon)",
};
const QString kInsertCode = QStringLiteral("INSERT INTO SpeciesCodes (Taxon, Code2, Code5) VALUES (?1, ?2, ?3)");

// The shipped database's key as SQLCipher uses it, derived from the settings' key once when the database was
// built, so that opening it skips the derivation; empty unless key is the settings' key. Copies made from an
// older shipped database have another salt and open with the key itself.
QByteArray rawKeyOf(const QString& key)
{
    const QSettings settings(settingsFilePath(), QSettings::IniFormat);
    if (settings.value(QStringLiteral("Database/Key")).toString() != key)
        return {};
    return settings.value(QStringLiteral("Database/RawKey")).toString().toLatin1();
}
} // namespace

QString RefDb::missingFileMessage(const QString& path)
{
    return kCannotOpen + QStringLiteral("the file ") + shown(path) + QStringLiteral(" was not found.");
}

bool RefDb::failOpen(const QString& reason, QString* errorText)
{
    m_sql.close();
    m_error = kCannotOpen + reason;
    if (errorText)
        *errorText = m_error;
    return false;
}

bool RefDb::open(const QString& path, const QString& key, QString* errorText)
{
    close();
    m_locked = false;
    if (!QFileInfo(path).isFile()) {
        m_error = missingFileMessage(path);
        if (errorText)
            *errorText = m_error;
        return false;
    }
    if (key.isEmpty())
        return failOpen(QStringLiteral("no database key is set in the program's settings file ") +
                            shown(settingsFilePath()) + QLatin1Char('.'),
                        errorText);
    const QByteArray raw = rawKeyOf(key);
    if (!raw.isEmpty() && m_sql.open(path, raw, SqlConnection::Mode::OpenExisting)) {
        // The first read tells whether the raw key fits this file.
        if (m_sql.run(QStringLiteral("PRAGMA user_version"), {}, [](const auto&) {}))
            return checkSchema(path, errorText);
        m_sql.close();
    }
    if (!m_sql.open(path, key.toUtf8(), SqlConnection::Mode::OpenExisting))
        return failOpen(m_sql.errorText(), errorText);
    return checkSchema(path, errorText);
}

bool RefDb::checkSchema(const QString& path, QString* errorText)
{
    // The first read is where a wrong key or a damaged file shows.
    qint64 version = -1;
    if (!m_sql.run(QStringLiteral("PRAGMA user_version"), {}, [&](const auto& row) { version = row.integer(0); })) {
        if (m_sql.errorCode() == SQLITE_BUSY || m_sql.errorCode() == SQLITE_LOCKED) {
            m_locked = true;
            return failOpen(QStringLiteral("the file ") + shown(path) +
                                QStringLiteral(" is in use by another program. It will be tried again when it is "
                                               "next needed."),
                            errorText);
        }
        if (m_sql.errorCode() == SQLITE_NOTADB || m_sql.errorCode() == SQLITE_CORRUPT)
            return failOpen(QStringLiteral("the file ") + shown(path) +
                                QStringLiteral(" is damaged, or the database key in the program's settings "
                                               "does not fit it."),
                            errorText);
        return failOpen(m_sql.errorText(), errorText);
    }
    qint64 objects = 0;
    const QString sql = QStringLiteral("SELECT count(*) FROM sqlite_master WHERE "
                                       "(type = 'table' AND name IN ('Species', 'Sites')) OR "
                                       "(type = 'view' AND name IN ('Speciesinorder', 'Sitesinorder'))");
    if (!m_sql.run(sql, {}, [&](const auto& row) { objects = row.integer(0); }))
        return failOpen(m_sql.errorText(), errorText);
    if (objects != 4)
        return failOpen(QStringLiteral("the file ") + shown(path) +
                            QStringLiteral(" does not hold the species and sites tables."),
                        errorText);
    if (version != kSchemaVersion && version != 1)
        return failOpen(QStringLiteral("the file ") + shown(path) + QStringLiteral(" is of version ") +
                            QString::number(version) + QStringLiteral(", which this program does not know."),
                        errorText);
    m_version = int(version);
    m_error.clear();
    return true;
}

bool RefDb::upgrade(const QList<SpeciesCode>& codes)
{
    if (!isOpen()) {
        m_error = QStringLiteral("The species and sites database is not open.");
        return false;
    }
    if (m_version == kSchemaVersion)
        return true;
    const bool upgraded = m_sql.transaction([&] {
        for (const char* statement : kCodesSchema) {
            if (!m_sql.run(QString::fromLatin1(statement)))
                return false;
        }
        for (const SpeciesCode& code : codes) {
            if (!m_sql.run(kInsertCode, {code.Taxon, code.Code2, code.Code5}))
                return false;
        }
        return m_sql.run(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    });
    if (!upgraded) {
        m_error = QStringLiteral("The species and sites database could not be changed: ") + m_sql.errorText();
        return false;
    }
    m_version = kSchemaVersion;
    m_error.clear();
    return true;
}

bool RefDb::create(const QString& path, const QString& key, QString* errorText)
{
    close();
    const QString cannotCreate = QStringLiteral("The species and sites database could not be made: ");
    const auto failCreate = [&](const QString& reason) {
        m_sql.close();
        m_error = cannotCreate + reason;
        if (errorText)
            *errorText = m_error;
        return false;
    };
    if (QFileInfo::exists(path))
        return failCreate(QStringLiteral("the file ") + shown(path) + QStringLiteral(" is already there."));
    if (key.isEmpty())
        return failCreate(QStringLiteral("no database key was given."));
    if (!m_sql.open(path, key.toUtf8(), SqlConnection::Mode::CreateNew))
        return failCreate(m_sql.errorText());
    const bool made = m_sql.transaction([this] {
        for (const char* statement : kSchema) {
            if (!m_sql.run(QString::fromLatin1(statement)))
                return false;
        }
        for (const char* statement : kCodesSchema) {
            if (!m_sql.run(QString::fromLatin1(statement)))
                return false;
        }
        return m_sql.run(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    });
    if (!made)
        return failCreate(m_sql.errorText());
    m_version = kSchemaVersion;
    m_error.clear();
    return true;
}

void RefDb::close()
{
    m_sql.close();
    m_version = 0;
}

bool RefDb::read(const QString& sql, const QVariantList& values, const SqlConnection::RowHandler& onRow)
{
    if (!isOpen()) {
        m_error = QStringLiteral("The species and sites database is not open.");
        return false;
    }
    if (!m_sql.run(sql, values, onRow)) {
        m_error = QStringLiteral("The species and sites database could not be read: ") + m_sql.errorText();
        return false;
    }
    m_error.clear();
    return true;
}

bool RefDb::write(const QString& sql, const QList<QVariantList>& rows)
{
    if (!isOpen()) {
        m_error = QStringLiteral("The species and sites database is not open.");
        return false;
    }
    const bool written = m_sql.transaction([&] {
        for (const QVariantList& values : rows) {
            if (!m_sql.run(sql, values))
                return false;
        }
        return true;
    });
    if (!written) {
        m_error = QStringLiteral("The species and sites database could not be changed: ") + m_sql.errorText();
        return false;
    }
    m_error.clear();
    return true;
}

bool RefDb::addSpecies(const QList<SpeciesEntry>& rows)
{
    QList<QVariantList> values;
    values.reserve(rows.size());
    for (const SpeciesEntry& row : rows)
        values.append({row.Species, row.Taxon, row.Verified});
    return write(QStringLiteral("INSERT INTO Species (Species, Taxon, Verified) VALUES (?1, ?2, ?3)"), values);
}

bool RefDb::addSites(const QList<SiteEntry>& rows)
{
    QList<QVariantList> values;
    values.reserve(rows.size());
    for (const SiteEntry& row : rows)
        values.append({row.Location, row.GridRef, row.Verified});
    return write(QStringLiteral("INSERT INTO Sites (Location, GridRef, Verified) VALUES (?1, ?2, ?3)"), values);
}

bool RefDb::addSpeciesCodes(const QList<SpeciesCode>& rows)
{
    QList<QVariantList> values;
    values.reserve(rows.size());
    for (const SpeciesCode& row : rows)
        values.append({row.Taxon, row.Code2, row.Code5});
    return write(kInsertCode, values);
}

bool RefDb::readSpeciesCodes(QList<SpeciesCode>& rows)
{
    rows.clear();
    if (isOpen() && m_version < 2) {
        m_error.clear();
        return true;
    }
    return read(QStringLiteral("SELECT Taxon, Code2, Code5 FROM SpeciesCodes ORDER BY rowid"), {},
                [&](const SqlConnection::Row& row) { rows.append({row.text(0), row.text(1), row.text(2)}); });
}

bool upgradeFromShipped(RefDb& working, const QString& shippedPath, const QString& key)
{
    if (working.version() == RefDb::kSchemaVersion)
        return true;
    RefDb shipped;
    QList<SpeciesCode> codes;
    QString error;
    if (!shipped.open(shippedPath, key, &error) || shipped.version() != RefDb::kSchemaVersion ||
        !shipped.readSpeciesCodes(codes)) {
        working.setErrorText(error.isEmpty() ? shipped.errorText() : error);
        return false;
    }
    shipped.close();
    return working.upgrade(codes);
}

QString settingsFilePath()
{
    return AppPaths::programDir() + QStringLiteral("/mera-recorder.ini");
}

QString databaseKey()
{
    const QSettings settings(settingsFilePath(), QSettings::IniFormat);
    return settings.value(QStringLiteral("Database/Key")).toString();
}

} // namespace mera
