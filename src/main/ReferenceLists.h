#pragma once

#include "refdb/RefDb.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace mera {

// What the main window takes from the reference database at start: the connection and the pickers' lists. Read
// in one go, so that start-up can read it on another thread while the window is built. (The quick entry reads
// its searches from the connection when they are first needed.)
struct ReferenceLists {
    std::unique_ptr<RefDb> db; // null when the database could not be opened
    QString openError;         // why it could not, in words fit to show
    bool locked = false;       // another program held it: worth trying again later

    QStringList species; // the species picker's list
    QStringList sites;   // the site picker's list
    bool speciesRead = false;
    bool sitesRead = false;
    QString listError; // when a list could not be read: the first failure's words
};

// Opens the working copy at path (bringing a copy made by an earlier version up to date from the shipped
// database) and reads the lists from it. Touches no window, so any thread may call it.
ReferenceLists readReferenceLists(const QString& path, const QString& key, const QString& shippedPath);

} // namespace mera
