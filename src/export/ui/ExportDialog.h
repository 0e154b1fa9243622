#pragma once

#include "export/ExportFormat.h"
#include "library/RecordSearch.h"

#include <QDate>
#include <QDialog>

#include <optional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace mera {

// What the user asked to export, and where to.
struct ExportRequest {
    enum class Records { Grid, MonthFile, DateRange, Search };
    Records records = Records::Grid;
    QString monthFile; // Records::MonthFile
    QDate from;        // Records::DateRange, over every month file in the data folder
    QDate to;
    SearchQuery search; // Records::Search, over every month file in the data folder
    ExportFormat format = ExportFormat::Xlsx;
    DatasetInfo dataset; // Darwin Core
    QString target;
};

// File > Export: which records, which format, the Darwin Core data set's details and the file to write.
class ExportDialog : public QDialog {
    Q_OBJECT
public:
    // The title of the window and of the boxes an export shows.
    static QString title() { return QStringLiteral("Export Records"); }
    // gridRecords: how many records the window holds (none: the grid cannot be chosen); heldWords name them
    // when they are not the main window's grid. dataFolder: where the month files are, and where the file
    // pickers start.
    ExportDialog(int gridRecords, const DatasetInfo& dataset, const QString& dataFolder, QWidget* parent = nullptr,
                 const QString& heldWords = QString());

    // Shows the window; the request, or nothing when it was left with Cancel.
    static std::optional<ExportRequest> ask(int gridRecords, const DatasetInfo& dataset, const QString& dataFolder,
                                            QWidget* parent = nullptr, const QString& heldWords = QString());
    ExportRequest request() const;

private:
    void cmdFile_Click();
    void cmdTarget_Click();
    void cmdExport_Click();
    void followChoices();
    ExportFormat format() const;

    QString m_dataFolder;
    QRadioButton* optGrid;
    QRadioButton* optFile;
    QRadioButton* optRange;
    QRadioButton* optSearch;
    QLineEdit* txtSearchSpecies;
    QLineEdit* txtSearchSite;
    QLineEdit* txtSearchFrom;
    QLineEdit* txtSearchTo;
    QLineEdit* txtSearchComment;
    QLineEdit* txtFile;
    QPushButton* cmdFile;
    QDateEdit* dtFrom;
    QDateEdit* dtTo;
    QComboBox* cboFormat;
    QGroupBox* fraDataset;
    QLineEdit* txtDatasetName;
    QComboBox* cboLicence;
    QLineEdit* txtRightsHolder;
    QLineEdit* txtTarget;
    QPushButton* cmdTarget;
    QPushButton* cmdExport;
    QPushButton* cmdCancel;
};

} // namespace mera
