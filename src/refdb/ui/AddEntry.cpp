#include "refdb/ui/AddEntry.h"

#include "refdb/DBfuncs.h"
#include "refdb/RefDb.h"
#include "refdb/ui/Dialog.h"
#include "refdb/ui/FillCombo.h"
#include "support/ui/MessageBox.h"

#include <QComboBox>

#include <functional>

namespace mera {

namespace {
const QString kDuplicate = QStringLiteral("Duplicate Site");

struct Entry {
    QString name;
    QString key;
};

// OK clears the Cancel mark and Cancel sets it; the title-bar close box leaves it as it was.
Entry askForEntry(const QString& caption, bool& DlgCancelled, QWidget* parent)
{
    const DialogResult result = Dialog::ask(caption, parent);
    if (result.closed != DialogResult::Closed::otherwise)
        DlgCancelled = result.closed == DialogResult::Closed::byCancel;
    return {result.Field1, result.Field2};
}

// Searches, then stores and refills the picker when nothing alike is there. True when stored.
bool addWhenNew(RefDb& db, const QString& table, const QString& searchColumn, const QString& keyColumn,
                const Entry& entry, const std::function<QString(const Entry& found)>& duplicateMessage,
                const std::function<bool()>& store)
{
    Entry found;
    bool verified = false;
    if (FindPartialMatch(db, table, searchColumn, keyColumn, QStringLiteral("Verified"), entry.name, found.name,
                         found.key, verified)) {
        MsgBox(duplicateMessage(found), Buttons::Ok, kDuplicate);
        return false;
    }
    if (!db.errorText().isEmpty() || !store()) {
        showDatabaseError(db);
        return false;
    }
    return true;
}
} // namespace

// Asking for a new entry that cannot be stored would only waste the user's typing.
bool databaseOpenForAdding(const RefDb* db, const QString& what)
{
    if (db && db->isOpen())
        return true;
    MsgBox(QStringLiteral("The Species and Sites Database could not be Opened") + kCrLf + QStringLiteral("New ") +
               what + QStringLiteral(" cannot be Added"),
           Buttons::Ok, QStringLiteral("Database Error"), Icon::Warning);
    return false;
}

void showDatabaseError(const RefDb& db)
{
    MsgBox(db.errorText(), Buttons::Ok, QStringLiteral("Database Error"), Icon::Warning);
}

void mnuAddSite_Click(RefDb* database, QComboBox* cboSite, bool& DlgCancelled, QWidget* parent)
{
    if (!databaseOpenForAdding(database, QStringLiteral("Sites")))
        return;
    RefDb& db = *database;
    const Entry site = askForEntry(kAddNewSite, DlgCancelled, parent);
    if (site.name.isEmpty() || site.key.isEmpty()) {
        if (!DlgCancelled)
            MsgBox(QStringLiteral("Insufficient Data: Either Site Name or Grid Reference Absent"), Buttons::Ok,
                   kDataEntryError);
        return;
    }
    const auto message = [&site](const Entry& found) {
        return QStringList{
            QStringLiteral("You Entered the Site ") + site.name + QStringLiteral(" at Grid Ref. ") + site.key,
            QStringLiteral("A Site has Been Found Partially Matching this Site "),
            QStringLiteral("Of Name ") + found.name + QStringLiteral(" Grid Ref. ") + found.key,
            QStringLiteral("Please Re-check the Site Name and Grid Reference"),
            QStringLiteral("This Data Will Not be Added"),
        }
            .join(kCrLf);
    };
    if (!addWhenNew(db, QStringLiteral("Sites"), QStringLiteral("Location"), QStringLiteral("GridRef"), site, message,
                    [&] { return AddSite(db, site.name, site.key); }))
        return;
    cboSite->clear();
    if (!FillCombo(db, QStringLiteral("Sitesinorder"), QStringLiteral("Location"), cboSite))
        showDatabaseError(db);
}

void mnuAddSpecies_Click(RefDb* database, QComboBox* cboSpecies, bool& DlgCancelled, QWidget* parent)
{
    if (!databaseOpenForAdding(database, QStringLiteral("Species")))
        return;
    RefDb& db = *database;
    const Entry species = askForEntry(kAddNewSpecies, DlgCancelled, parent);
    if (species.name.isEmpty() || species.key.isEmpty()) {
        if (!DlgCancelled)
            MsgBox(QStringLiteral("Insufficient Data: Either Species Name or Taxonomic Name Absent"), Buttons::Ok,
                   kDataEntryError);
        return;
    }
    const auto message = [&species](const Entry& found) {
        return QStringList{
            QStringLiteral("You Entered the Species ") + species.name + QStringLiteral(" of Taxonomic Name ") +
                species.key,
            QStringLiteral("A Species has Been Found Matching This "),
            QStringLiteral("Of Name ") + found.name + QStringLiteral(" Taxonomic Name. ") + found.key,
            QStringLiteral("Please Re-check the Species Name and Taxonomic Name"),
            QStringLiteral("This Data Will Not be Added"),
        }
            .join(kCrLf);
    };
    if (!addWhenNew(db, QStringLiteral("Species"), QStringLiteral("Species"), QStringLiteral("Taxon"), species, message,
                    [&] { return AddSpecies(db, species.name, species.key); }))
        return;
    cboSpecies->clear();
    if (!FillCombo(db, QStringLiteral("Speciesinorder"), QStringLiteral("Species"), cboSpecies))
        showDatabaseError(db);
}

} // namespace mera
