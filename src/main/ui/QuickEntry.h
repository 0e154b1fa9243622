#pragma once

#include "entry/EntryMemory.h"
#include "entry/PickerSearch.h"
#include "records/RarityReport.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mera {

class NewSpeciesIndex;
class RecordLibrary;
class RecordStore;
class RefDb;

// The quick entry line above the grid: "7 bt", "bt 7", "2 gc singing" or "1 red kite" and Enter adds a
// record with the site and date of the entry area. It also keeps the searches behind the lists of
// matches under the two pickers. Faults of the line are told here; the record itself is added by the
// caller, through the same path as Add.
class QuickEntry : public QWidget {
    Q_OBJECT
public:
    // Adds the record of species (its name as the picker lists it) with count and comment; false when it
    // was refused (the refusal already told), so the line stays as typed.
    using AddRecord = std::function<bool(const QString& species, const QString& count, const QString& comment)>;

    explicit QuickEntry(QWidget* parent = nullptr);

    // Puts the lists of matches under the species and site pickers.
    void attachPickers(QComboBox* species, QComboBox* site);
    void setAddRecord(AddRecord add) { m_add = std::move(add); }
    // Where the species (with scientific names and codes) and sites are read from, as the pickers list them:
    // the open reference database, or null while there is none. They are read when first needed (a key in
    // a picker or the quick entry line, an Add), not at start, and read again after listsChanged.
    void setDatabase(std::function<RefDb*()> database) { m_database = std::move(database); }
    // The database was opened again, or a site or species was added to it.
    void listsChanged();
    // The records in the grid: their species at the chosen site come first in the list of matches, and
    // with the month files they tell whether a species added is new for the year or the life list.
    void setRecords(const RecordStore* records);
    // The month file the grid's records stand for (loaded from it or saved to it), whose copy on disk the
    // grid's records replace when counting.
    void setGridFile(std::function<QString()> gridFile);

    // What was remembered in the data folder at the last run: the site when the site box is empty, and
    // the date in place of the start's date of today when it lies in the month in use (month, year).
    // Once a run. The data folder's month files are read once the program is idle.
    void restoreRemembered(const QString& dataPath, QLineEdit* date, int month, int year);
    // The month files of this data folder as read for the notes (waiting for the reading if it is under
    // way), for My Records to show rather than read them again; null when they are another folder's.
    std::shared_ptr<RecordLibrary> monthFiles(const QString& dataPath);
    // The month file the records go to, beside which a rarity's description is saved.
    void setMonthFile(std::function<QString()> monthFile) { m_monthFile = std::move(monthFile); }
    // A record was added (by any path) from the picked species, site and date: the species goes first
    // among the recent ones, the site and date are remembered, the note says when the species is new for
    // the year or the life list, and a rarity's description is offered.
    void recordAdded(const QString& species, const QString& site, const QString& date, const QStringList& record,
                     bool rare);
    // Opens the description window for the last rarity added.
    void describeRarity();

    QLineEdit* line() const { return txtQuick; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enter();
    // The note and the rarity's offer go with the record they speak of.
    void clearNote();
    void followRecords();
    void recall(int step);
    // Each search, and the verified species the note counts, read from the database when first needed since
    // the start or the last change: a long site list is read only once sites are looked for. True when the
    // search was read now.
    bool readSearch(PickerSearch& search, bool& stale, bool (*entriesOf)(RefDb&, QList<SearchEntry>&));
    void readSpeciesOrder();
    RefDb* database() const { return m_database ? m_database() : nullptr; }
    bool m_speciesStale = true;
    bool m_sitesStale = true;
    bool m_orderStale = true;
    std::function<RefDb*()> m_database;
    // The species recorded at the chosen site, newest first, then the recent ones, go first. Worked out
    // when a search is next made after a change.
    void preferLocal();
    bool m_preferStale = true;

    QLineEdit* txtQuick;
    QLabel* lblQuickNote;
    QPushButton* cmdDescribe;
    RarityReport m_rarity;
    std::function<QString()> m_monthFile;
    PickerSearch m_species;
    PickerSearch m_sites;
    QComboBox* m_site = nullptr;
    const RecordStore* m_records = nullptr;
    NewSpeciesIndex* m_news = nullptr;
    int m_notedRow = -1; // the record the note speaks of, while it is in the grid
    EntryMemory m_memory;
    QString m_dataPath;
    AddRecord m_add;
    QStringList m_history;
    qsizetype m_recalled = 0; // place in m_history; m_history.size() is the line being typed
};

} // namespace mera
