#include "refdb/ui/ImportSites.h"

#include "refdb/RefDb.h"
#include "refdb/SiteImport.h"
#include "refdb/ui/AddEntry.h"
#include "refdb/ui/FillCombo.h"
#include "support/AppState.h"
#include "support/FileHelpers.h"
#include "support/ui/FileDialog.h"
#include "support/ui/MessageBox.h"
#include "support/ui/Widgets.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace mera {

namespace {

const QString kImportSites = QStringLiteral("Import Sites");

QTableWidget* table(const QStringList& headings, const QList<QStringList>& rows, const char* name, QWidget* parent)
{
    auto* view = named(new QTableWidget(int(rows.size()), int(headings.size()), parent), name);
    view->setHorizontalHeaderLabels(headings);
    view->verticalHeader()->hide();
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < headings.size(); ++c)
            view->setItem(r, c, new QTableWidgetItem(rows[r].value(c)));
    view->resizeColumnsToContents();
    return view;
}

QString count(qsizetype n, const char* one, const char* many)
{
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

} // namespace

ImportSitesPreview::ImportSitesPreview(const SiteImportPlan& plan, const QString& fileName, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportSites"));
    setWindowTitle(kImportSites);
    setModal(true);

    QList<QStringList> adding;
    for (qsizetype i = 0; i < plan.toAdd.size(); ++i) {
        const SiteEntry& site = plan.toAdd[i];
        adding << QStringList{QString::number(plan.lines.value(i)), site.Location, site.GridRef,
                              site.Verified ? QStringLiteral("Yes") : QStringLiteral("No")};
    }
    QList<QStringList> skipping;
    for (const SiteImportSkip& skip : plan.skipped)
        skipping << QStringList{QString::number(skip.line), skip.name, skip.gridRef, skip.reason};

    lblSummary = named(new QLabel(this), "lblSummary");
    lblSummary->setWordWrap(true);
    lblSummary->setText(QFileInfo(fileName).fileName() + QStringLiteral(": ") +
                        count(plan.toAdd.size(), "site will be added", "sites will be added") + QStringLiteral(", ") +
                        count(plan.skipped.size(), "line is skipped", "lines are skipped") + QLatin1Char('.'));
    tblAdd = table(
        {QStringLiteral("Line"), QStringLiteral("Site Name"), QStringLiteral("Grid Ref."), QStringLiteral("Verified")},
        adding, "tblAdd", this);
    tblSkipped = table({QStringLiteral("Line"), QStringLiteral("Site Name"), QStringLiteral("Grid Ref."),
                        QStringLiteral("Why it is skipped")},
                       skipping, "tblSkipped", this);
    cmdImport = named(new QPushButton(QStringLiteral("&Import"), this), "cmdImport");
    cmdCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    cmdImport->setEnabled(!plan.toAdd.isEmpty());
    cmdImport->setDefault(!plan.toAdd.isEmpty());
    connect(cmdImport, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSummary);
    layout->addWidget(new QLabel(QStringLiteral("To be added:"), this));
    layout->addWidget(tblAdd, 2);
    layout->addWidget(new QLabel(QStringLiteral("Skipped:"), this));
    layout->addWidget(tblSkipped, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdImport);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    resize(720, 480);
}

bool ImportSitesPreview::confirm(const SiteImportPlan& plan, const QString& fileName, QWidget* parent)
{
    ImportSitesPreview preview(plan, fileName, parent);
    return preview.exec() == QDialog::Accepted;
}

void mnuImportSites_Click(RefDb* database, QComboBox* cboSite, QWidget* parent)
{
    if (!databaseOpenForAdding(database, QStringLiteral("Sites")))
        return;
    RefDb& db = *database;
    const QString path = ShowOpenDialog(app().DataPath, QStringLiteral("Site Lists|*.csv;*.tsv;*.txt|All Files|*"),
                                        QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MsgBox(QStringLiteral("The Site List could not be Read") + kCrLf + file.errorString(), Buttons::Ok,
               kImportSites, Icon::Warning);
        return;
    }
    const SiteImportPlan plan = planSiteImport(db, file.readAll());
    if (!plan.fileError.isEmpty()) {
        MsgBox(plan.fileError + kCrLf + QStringLiteral("No Sites have been Added"), Buttons::Ok, kImportSites,
               Icon::Warning);
        return;
    }
    if (!ImportSitesPreview::confirm(plan, path, parent))
        return;
    if (!importSites(db, plan)) {
        showDatabaseError(db);
        return;
    }
    cboSite->clear();
    if (!FillCombo(db, QStringLiteral("Sitesinorder"), QStringLiteral("Location"), cboSite))
        showDatabaseError(db);
}

} // namespace mera
