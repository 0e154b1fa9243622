#pragma once

#include "entry/PickerSearch.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;

namespace mera {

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
    // Reads the species (with scientific names and codes) and sites as the pickers list them.
    void useDatabase(RefDb& db);

    const PickerSearch& speciesSearch() const { return m_species; }
    QLineEdit* line() const { return txtQuick; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enter();
    void recall(int step);

    QLineEdit* txtQuick;
    PickerSearch m_species;
    PickerSearch m_sites;
    AddRecord m_add;
    QStringList m_history;
    qsizetype m_recalled = 0; // place in m_history; m_history.size() is the line being typed
};

} // namespace mera
