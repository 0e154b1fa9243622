#pragma once

#include <QString>
#include <QStringList>

namespace mera {

// What the entry area remembers from one run to the next: the last site and date used and the species
// added most recently, newest first. Kept in a settings file of our own in the data folder; the
// designed files are left alone.
class EntryMemory {
public:
    static constexpr qsizetype kRecentKept = 60;

    static QString filePath(const QString& dataPath);
    // An absent or unreadable file leaves everything empty.
    void load(const QString& dataPath);
    // Replaces the file whole (written aside, then renamed). False when it could not be written.
    bool save(const QString& dataPath) const;

    void noteAdded(const QString& species, const QString& site, const QString& date);

    QString site;
    QString date;
    QStringList recentSpecies;
};

} // namespace mera
