#include "entry/EntryMemory.h"

#include <QSettings>

namespace mera {

namespace {
const QString kSite = QStringLiteral("Entry/Site");
const QString kDate = QStringLiteral("Entry/Date");
const QString kRecent = QStringLiteral("Entry/RecentSpecies");
} // namespace

QString EntryMemory::filePath(const QString& dataPath)
{
    return dataPath + QStringLiteral("/mera-entry.ini");
}

void EntryMemory::load(const QString& dataPath)
{
    const QSettings file(filePath(dataPath), QSettings::IniFormat);
    site = file.value(kSite).toString();
    date = file.value(kDate).toString();
    recentSpecies = file.value(kRecent).toStringList().mid(0, kRecentKept);
}

bool EntryMemory::save(const QString& dataPath) const
{
    // QSettings writes the new file beside the old one and renames it into place.
    QSettings file(filePath(dataPath), QSettings::IniFormat);
    file.setValue(kSite, site);
    file.setValue(kDate, date);
    file.setValue(kRecent, recentSpecies);
    file.sync();
    return file.status() == QSettings::NoError;
}

void EntryMemory::noteAdded(const QString& species, const QString& addedSite, const QString& addedDate)
{
    site = addedSite;
    date = addedDate;
    recentSpecies.removeAll(species);
    recentSpecies.prepend(species);
    if (recentSpecies.size() > kRecentKept)
        recentSpecies.resize(kRecentKept);
}

} // namespace mera
