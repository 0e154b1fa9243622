#pragma once

#include <QString>

class QComboBox;
class QWidget;

namespace mera {

class RefDb;

// The "Customize" menu's "Add Site" and "Add Species": ask for the new entry with Dialog, refuse it
// when an entry whose name contains the new name is there already, else store it as not verified
// and rebuild the picker's list so that it shows. Without an open database (null when it could not be
// opened at start) the user is told so before anything is asked.
// DlgCancelled is the caller's mark of how the last dialog ended, shared by both commands: Cancel sets
// it, OK clears it, the title-bar close box leaves it; while it is set an empty entry goes unreported.
void mnuAddSite_Click(RefDb* db, QComboBox* cboSite, bool& DlgCancelled, QWidget* parent = nullptr);
void mnuAddSpecies_Click(RefDb* db, QComboBox* cboSpecies, bool& DlgCancelled, QWidget* parent = nullptr);

// True when the database is open; else tells the user that new entries of the kind ("Sites", "Species")
// cannot be added.
bool databaseOpenForAdding(const RefDb* db, const QString& what);

// The database's own failures are not the user's doing; they get their own box ("Database Error").
void showDatabaseError(const RefDb& db);

} // namespace mera
