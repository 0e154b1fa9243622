#pragma once

#include "entry/PickerSearch.h"
#include "refdb/RefDb.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace mera {

// What the main window takes from the reference database: the connection, the pickers' lists and the quick
// entry's searches. Read in one go, so that start-up can read it on another thread while the window is built.
struct ReferenceLists {
    std::unique_ptr<RefDb> db; // null when the database could not be opened
    QString openError;         // why it could not, in words fit to show
    bool locked = false;       // another program held it: worth trying again later

    QStringList species; // the species picker's list
    QStringList sites;   // the site picker's list
    bool speciesRead = false;
    bool sitesRead = false;
    QString listError; // when a list could not be read: the first failure's words

    PickerSearch speciesSearch;
    PickerSearch siteSearch;
    QStringList speciesOrder; // the verified species in British List order
};

// Opens the working copy at path (bringing a copy made by an earlier version up to date from the shipped
// database) and reads everything above from it. Touches no window, so any thread may call it.
ReferenceLists readReferenceLists(const QString& path, const QString& key, const QString& shippedPath);

// The quick entry's searches and the species order from an open database.
void readSearches(RefDb& db, ReferenceLists& lists);

} // namespace mera
