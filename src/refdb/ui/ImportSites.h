#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace mera {

class RefDb;
struct SiteImportPlan;

// "Customize" → "Import Sites…": the user picks a society's site list, sees what will be added and what is
// skipped and why, and either imports (one transaction, then the site picker is refilled) or cancels before
// anything is written. Without an open database the user is told so before anything is asked.
void mnuImportSites_Click(RefDb* db, QComboBox* cboSite, QWidget* parent = nullptr);

// The preview: the sites to add and the lines skipped, with Import and Cancel.
class ImportSitesPreview : public QDialog {
    Q_OBJECT
public:
    ImportSitesPreview(const SiteImportPlan& plan, const QString& fileName, QWidget* parent = nullptr);

    // True when the user chose Import.
    static bool confirm(const SiteImportPlan& plan, const QString& fileName, QWidget* parent = nullptr);

private:
    QLabel* lblSummary;
    QTableWidget* tblAdd;
    QTableWidget* tblSkipped;
    QPushButton* cmdImport;
    QPushButton* cmdCancel;
};

} // namespace mera
