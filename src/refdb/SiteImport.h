#pragma once

#include "refdb/RefDb.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace mera {

// One line of a society's site list that will not be added, and why.
struct SiteImportSkip {
    int line = 0; // in the file, from 1; 0 for the file as a whole
    QString name;
    QString gridRef;
    QString reason;
};

// What importing a site list would do: the sites to add (as the sites table will hold them) and the lines
// left out. Nothing has been written.
struct SiteImportPlan {
    QList<SiteEntry> toAdd;
    QList<int> lines; // the file line of each site to add
    QList<SiteImportSkip> skipped;
    QString fileError; // the file as a whole cannot be read; then nothing is added
};

// Reads a site list (UTF-8 or Windows-1252; comma- or tab-separated; a header naming the columns for the name
// and the grid reference, and optionally a verified flag) and sorts its lines into those to add and those to
// skip: lines that cannot be read, names CheckText refuses, grid references the engine cannot read as one
// of the recording area's or that CheckGridRef refuses (tetrads among them), and sites the Add Site
// duplicate test finds already present, in the database or earlier in the file. Sites are verified unless
// the file's flag says otherwise. Reads the database only.
SiteImportPlan planSiteImport(RefDb& db, const QByteArray& fileBytes);

// Adds the plan's sites in one transaction, as Add Site stores one: all of them, or on a failure none
// (false, with db.errorText()).
bool importSites(RefDb& db, const SiteImportPlan& plan);

} // namespace mera
