#pragma once

#include "refdb/SqlConnection.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace mera {

struct SpeciesEntry {
    QString Species; // vernacular name
    QString Taxon;   // scientific name
    bool Verified = false;
};

// The British Trust for Ornithology's codes of a species, joined to the species by its scientific name:
// the two-letter code of survey forms ("BT", "B.") and the five-letter ringing code ("BLUTI").
struct SpeciesCode {
    QString Taxon;
    QString Code2;
    QString Code5;
};

struct SiteEntry {
    QString Location;
    QString GridRef;
    bool Verified = false;
};

// The species and sites database, held open for the whole run: opening derives the key from the
// password, which is slow on purpose, while the pickers look values up on every key press.
class RefDb {
public:
    // Version 2 adds the species codes; a version 1 file still opens (without codes) until upgraded.
    static constexpr int kSchemaVersion = 2;

    RefDb() = default;
    RefDb(const RefDb&) = delete;
    RefDb& operator=(const RefDb&) = delete;

    // Opens an existing database. On failure returns false and a message fit to show the user.
    bool open(const QString& path, const QString& key, QString* errorText = nullptr);
    // Makes a new, empty database (tables, indexes, ordered views) where no file is yet.
    bool create(const QString& path, const QString& key, QString* errorText = nullptr);
    void close();
    bool isOpen() const { return m_sql.isOpen(); }
    // The last open failed because another program holds the file locked: worth trying again later.
    bool wasLocked() const { return m_locked; }

    // The version of the open file: kSchemaVersion, or 1 for a file made before the species codes.
    int version() const { return m_version; }
    // Brings a version 1 file up to date in place, with the codes given, in one transaction: the species
    // and sites are left as they are. True when the file is (now) of the current version.
    bool upgrade(const QList<SpeciesCode>& codes);

    // Why the last operation failed; empty after one that succeeded.
    const QString& errorText() const { return m_error; }
    void setErrorText(const QString& text) { m_error = text; }

    // New rows exactly as given, all in one transaction.
    bool addSpecies(const QList<SpeciesEntry>& rows);
    bool addSites(const QList<SiteEntry>& rows);
    bool addSpeciesCodes(const QList<SpeciesCode>& rows);
    // Every species code row; empty (and true) for a file without codes.
    bool readSpeciesCodes(QList<SpeciesCode>& rows);

    // For the DBfuncs operations: one read, or one statement run once per row in a single transaction.
    bool read(const QString& sql, const QVariantList& values, const SqlConnection::RowHandler& onRow);
    bool write(const QString& sql, const QList<QVariantList>& rows);

    static QString missingFileMessage(const QString& path);

private:
    bool failOpen(const QString& reason, QString* errorText);
    bool checkSchema(const QString& path, QString* errorText);

    SqlConnection m_sql;
    QString m_error;
    bool m_locked = false;
    int m_version = 0;
};

// A working copy made by an earlier version takes the species codes of the shipped database, in place;
// its own species and sites stay as they are. False, with the copy left as it was (and usable), when the
// shipped file cannot give them.
bool upgradeFromShipped(RefDb& working, const QString& shippedPath, const QString& key);

// The settings file beside the program, which holds the database key.
QString settingsFilePath();
// The key of the species and sites database from the settings file; empty when none is set.
QString databaseKey();

} // namespace mera
