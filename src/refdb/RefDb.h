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

struct SiteEntry {
    QString Location;
    QString GridRef;
    bool Verified = false;
};

// The species and sites database, held open for the whole run: opening derives the key from the
// password, which is slow on purpose, while the pickers look values up on every key press.
class RefDb {
public:
    static constexpr int kSchemaVersion = 1;

    RefDb() = default;
    RefDb(const RefDb&) = delete;
    RefDb& operator=(const RefDb&) = delete;

    // Opens an existing database. On failure returns false and a message fit to show the user.
    bool open(const QString& path, const QString& key, QString* errorText = nullptr);
    // Makes a new, empty database (tables, indexes, ordered views) where no file is yet.
    bool create(const QString& path, const QString& key, QString* errorText = nullptr);
    void close();
    bool isOpen() const { return m_sql.isOpen(); }

    // Why the last operation failed; empty after one that succeeded.
    const QString& errorText() const { return m_error; }
    void setErrorText(const QString& text) { m_error = text; }

    // New rows exactly as given, all in one transaction.
    bool addSpecies(const QList<SpeciesEntry>& rows);
    bool addSites(const QList<SiteEntry>& rows);

    // For the DBfuncs operations: one read, or one statement run once per row in a single transaction.
    bool read(const QString& sql, const QVariantList& values, const SqlConnection::RowHandler& onRow);
    bool write(const QString& sql, const QList<QVariantList>& rows);

    static QString missingFileMessage(const QString& path);

private:
    bool failOpen(const QString& reason, QString* errorText);
    bool checkSchema(const QString& path, QString* errorText);

    SqlConnection m_sql;
    QString m_error;
};

// The settings file beside the program, which holds the database key.
QString settingsFilePath();
// The key of the species and sites database from the settings file; empty when none is set.
QString databaseKey();

} // namespace mera
