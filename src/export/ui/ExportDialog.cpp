#include "export/ui/ExportDialog.h"

#include "library/LibrarySelection.h"
#include "support/Clock.h"
#include "support/ui/FileDialog.h"
#include "support/ui/MessageBox.h"
#include "support/ui/Widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mera {

namespace {

// A search date as My Records takes it, blank for no limit; nothing when it does not read.
std::optional<QDate> searchDate(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QDate();
    const QDate date = typedSearchDate(text);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QDateEdit* dateBox(const QDate& date, const char* name)
{
    auto* box = named(new QDateEdit(date), name);
    box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    box->setCalendarPopup(true);
    return box;
}
} // namespace

ExportDialog::ExportDialog(int gridRecords, const DatasetInfo& dataset, const QString& dataFolder, QWidget* parent,
                           const QString& heldWords)
    : QDialog(parent)
    , m_dataFolder(dataFolder)
{
    setObjectName(QStringLiteral("formExport"));
    setWindowTitle(title());
    const QDate today = Clock::today();

    auto* records = new QGroupBox(QStringLiteral("Records"));
    const QString held = heldWords.isEmpty() ? QStringLiteral("The records in the grid") : heldWords;
    optGrid = named(new QRadioButton(held + QStringLiteral(" (%1)").arg(gridRecords)), "optGrid");
    optFile = named(new QRadioButton(QStringLiteral("A month file")), "optFile");
    optRange = named(new QRadioButton(QStringLiteral("All month files, dates from")), "optRange");
    txtFile = named(new QLineEdit, "txtFile");
    cmdFile = named(new QPushButton(QStringLiteral("Browse...")), "cmdFile");
    dtFrom = dateBox(QDate(today.year(), 1, 1), "dtFrom");
    dtTo = dateBox(today, "dtTo");
    optSearch = named(new QRadioButton(QStringLiteral("A search of all months")), "optSearch");
    txtSearchSpecies = named(new QLineEdit, "txtSearchSpecies");
    txtSearchSite = named(new QLineEdit, "txtSearchSite");
    txtSearchFrom = named(new QLineEdit, "txtSearchFrom");
    txtSearchTo = named(new QLineEdit, "txtSearchTo");
    txtSearchComment = named(new QLineEdit, "txtSearchComment");
    txtSearchFrom->setPlaceholderText(QStringLiteral("dd/mm/yyyy"));
    txtSearchTo->setPlaceholderText(QStringLiteral("dd/mm/yyyy"));
    auto* searchForm = new QFormLayout;
    searchForm->addRow(QStringLiteral("Species"), txtSearchSpecies);
    searchForm->addRow(QStringLiteral("Site"), txtSearchSite);
    auto* searchDates = new QHBoxLayout;
    searchDates->addWidget(txtSearchFrom);
    searchDates->addWidget(new QLabel(QStringLiteral("to")));
    searchDates->addWidget(txtSearchTo);
    searchForm->addRow(QStringLiteral("Dates"), searchDates);
    searchForm->addRow(QStringLiteral("Comment"), txtSearchComment);
    auto* recordsGrid = new QGridLayout(records);
    recordsGrid->addWidget(optGrid, 0, 0, 1, 4);
    recordsGrid->addWidget(optFile, 1, 0);
    recordsGrid->addWidget(txtFile, 1, 1, 1, 2);
    recordsGrid->addWidget(cmdFile, 1, 3);
    recordsGrid->addWidget(optRange, 2, 0);
    recordsGrid->addWidget(dtFrom, 2, 1);
    recordsGrid->addWidget(new QLabel(QStringLiteral("to")), 2, 2, Qt::AlignCenter);
    recordsGrid->addWidget(dtTo, 2, 3);
    recordsGrid->addWidget(optSearch, 3, 0, Qt::AlignTop);
    recordsGrid->addLayout(searchForm, 3, 1, 1, 3);

    cboFormat = named(new QComboBox, "cboFormat");
    for (ExportFormat f : {ExportFormat::Xlsx, ExportFormat::Csv, ExportFormat::DarwinCore, ExportFormat::BirdTrack})
        cboFormat->addItem(exportFormatTitle(f), int(f));

    fraDataset = named(new QGroupBox(QStringLiteral("Darwin Core data set")), "fraDataset");
    txtDatasetName = named(new QLineEdit(dataset.datasetName), "txtDatasetName");
    cboLicence = named(new QComboBox, "cboLicence");
    cboLicence->addItems(datasetLicences());
    if (const qsizetype at = datasetLicences().indexOf(dataset.license); at >= 0)
        cboLicence->setCurrentIndex(int(at));
    txtRightsHolder = named(new QLineEdit(dataset.rightsHolder), "txtRightsHolder");
    auto* datasetForm = new QFormLayout(fraDataset);
    datasetForm->addRow(QStringLiteral("Name"), txtDatasetName);
    datasetForm->addRow(QStringLiteral("Licence"), cboLicence);
    datasetForm->addRow(QStringLiteral("Rights holder"), txtRightsHolder);

    txtTarget = named(new QLineEdit, "txtTarget");
    cmdTarget = named(new QPushButton(QStringLiteral("Browse...")), "cmdTarget");
    auto* targetRow = new QHBoxLayout;
    targetRow->addWidget(txtTarget, 1);
    targetRow->addWidget(cmdTarget);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Format"), cboFormat);
    form->addRow(QStringLiteral("Export to"), targetRow);

    cmdExport = named(new QPushButton(QStringLiteral("Export")), "cmdExport");
    cmdCancel = named(new QPushButton(QStringLiteral("Cancel")), "cmdCancel");
    cmdExport->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdExport);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(records);
    layout->addLayout(form);
    layout->addWidget(fraDataset);
    layout->addLayout(buttons);

    optGrid->setEnabled(gridRecords > 0);
    (gridRecords > 0 ? optGrid : optFile)->setChecked(true);
    for (QRadioButton* option : {optGrid, optFile, optRange, optSearch})
        connect(option, &QRadioButton::toggled, this, &ExportDialog::followChoices);
    connect(cboFormat, &QComboBox::currentIndexChanged, this, &ExportDialog::followChoices);
    connect(cmdFile, &QPushButton::clicked, this, &ExportDialog::cmdFile_Click);
    connect(cmdTarget, &QPushButton::clicked, this, &ExportDialog::cmdTarget_Click);
    connect(cmdExport, &QPushButton::clicked, this, &ExportDialog::cmdExport_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    followChoices();
}

ExportFormat ExportDialog::format() const
{
    return ExportFormat(cboFormat->currentData().toInt());
}

void ExportDialog::followChoices()
{
    txtFile->setEnabled(optFile->isChecked());
    cmdFile->setEnabled(optFile->isChecked());
    dtFrom->setEnabled(optRange->isChecked());
    dtTo->setEnabled(optRange->isChecked());
    for (QLineEdit* box : {txtSearchSpecies, txtSearchSite, txtSearchFrom, txtSearchTo, txtSearchComment})
        box->setEnabled(optSearch->isChecked());
    fraDataset->setEnabled(format() == ExportFormat::DarwinCore);
    // The file to write follows the format's extension.
    const QString target = txtTarget->text();
    if (!target.isEmpty()) {
        const QFileInfo info(target);
        txtTarget->setText(info.path() + QLatin1Char('/') + info.completeBaseName() + exportFormatExtension(format()));
    }
}

void ExportDialog::cmdFile_Click()
{
    const QString path = ShowOpenDialog(m_dataFolder, QStringLiteral("TSV Files|*.tsv"), QStringLiteral("*.tsv"));
    if (!path.isEmpty())
        txtFile->setText(path);
}

void ExportDialog::cmdTarget_Click()
{
    const QString extension = exportFormatExtension(format());
    const QString start = txtTarget->text().isEmpty() ? m_dataFolder + QStringLiteral("/Records") + extension
                                                      : txtTarget->text();
    QString path = ShowSaveDialog(start, exportFormatTitle(format()) + QStringLiteral("|*") + extension);
    if (path.isEmpty())
        return;
    if (!path.endsWith(extension, Qt::CaseInsensitive))
        path += extension;
    txtTarget->setText(path);
}

void ExportDialog::cmdExport_Click()
{
    if (optFile->isChecked() && txtFile->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please Choose the Month File to Export"), Buttons::Ok, title());
        return;
    }
    if (optRange->isChecked() && dtFrom->date() > dtTo->date()) {
        MsgBox(QStringLiteral("The First Date Comes After the Last"), Buttons::Ok, title());
        return;
    }
    if (optSearch->isChecked() && (!searchDate(txtSearchFrom->text()) || !searchDate(txtSearchTo->text()))) {
        MsgBox(QStringLiteral("Please Type the Search Dates as dd/mm/yyyy, or Leave Them Blank"), Buttons::Ok, title());
        return;
    }
    if (format() == ExportFormat::DarwinCore &&
        (txtDatasetName->text().trimmed().isEmpty() || txtRightsHolder->text().trimmed().isEmpty())) {
        MsgBox(QStringLiteral("Please Give the Data Set's Name and its Rights Holder"), Buttons::Ok, title());
        return;
    }
    if (txtTarget->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please Choose the File to Export To"), Buttons::Ok, title());
        return;
    }
    accept();
}

ExportRequest ExportDialog::request() const
{
    ExportRequest request;
    request.records = optGrid->isChecked()   ? ExportRequest::Records::Grid
                      : optFile->isChecked() ? ExportRequest::Records::MonthFile
                      : optRange->isChecked() ? ExportRequest::Records::DateRange
                                              : ExportRequest::Records::Search;
    request.monthFile = txtFile->text().trimmed();
    request.from = dtFrom->date();
    request.to = dtTo->date();
    request.search.species = txtSearchSpecies->text();
    request.search.site = txtSearchSite->text();
    request.search.from = searchDate(txtSearchFrom->text()).value_or(QDate());
    request.search.to = searchDate(txtSearchTo->text()).value_or(QDate());
    request.search.comment = txtSearchComment->text();
    request.format = format();
    request.dataset = {txtDatasetName->text().trimmed(), cboLicence->currentText(), txtRightsHolder->text().trimmed()};
    request.target = txtTarget->text().trimmed();
    return request;
}

std::optional<ExportRequest> ExportDialog::ask(int gridRecords, const DatasetInfo& dataset, const QString& dataFolder,
                                               QWidget* parent, const QString& heldWords)
{
    ExportDialog dialog(gridRecords, dataset, dataFolder, parent, heldWords);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.request();
}

} // namespace mera
