// The entry area: the pickers, the date box and adding a record.
#include "main/ui/formData.h"

#include "datepicker/ui/formCal.h"
#include "records/DateCheck.h"
#include "records/FieldChecks.h"
#include "records/KeyFilter.h"
#include "records/MonthFile.h"
#include "records/RecordBuilder.h"
#include "records/RecordStore.h"
#include "records/ui/ComboTypeAhead.h"
#include "records/ui/KeyRules.h"
#include "records/ui/RecordCommands.h"
#include "records/ui/Reports.h"
#include "refdb/DBfuncs.h"
#include "refdb/RefDb.h"
#include "support/AppState.h"
#include "support/Clock.h"

#include "support/ui/FGAutosize.h"
#include "support/ui/KeyPress.h"
#include "support/ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QUndoStack>

namespace mera {

void formData::wireEntryArea()
{
    ComboTypeAhead::install(cboSpecies);
    ComboTypeAhead::install(cboSite);
    for (QWidget* w : {static_cast<QWidget*>(txtLatin), static_cast<QWidget*>(txtGrid), static_cast<QWidget*>(cboMonth),
                       static_cast<QWidget*>(cboYear)})
        DiscardKeys::install(w);
    KeyRuleFilter::install(txtNum, [](int keyAscii) { return filterKeyOrBeep(keyAscii, 1); });

    connect(cboSpecies, &QComboBox::currentTextChanged, this, &formData::cboSpecies_Change);
    connect(cboSite, &QComboBox::currentTextChanged, this, &formData::cboSite_Change);
    connect(cmdToday, &QPushButton::clicked, this, &formData::cmdToday_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &formData::cmdAdd_Click);
    txtDate->installEventFilter(this);
}

bool formData::eventFilter(QObject* watched, QEvent* event)
{
    if (gridEventFilter(watched, event))
        return true;
    if (watched == txtDate) {
        const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
        const bool rightPress =
            event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
        if (doubleClick || rightPress) {
            txtDate_OpenPicker();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void formData::txtDate_OpenPicker()
{
    txtDate->setText(formCal::openFromMainWindow(this, txtDate->text(), cboMonth->currentIndex(),
                                                 cboMonth->currentText(), cboYear->currentText()));
}

void formData::cboSpecies_Change()
{
    QString taxon;
    bool verified = false;
    if (m_db)
        LookupValue(*m_db, QStringLiteral("Species"), QStringLiteral("Species"), QStringLiteral("Taxon"),
                    QStringLiteral("Verified"), cboSpecies->currentText(), taxon, verified);
    txtLatin->setText(taxon);
    chkSpecies->setChecked(verified);
}

void formData::cboSite_Change()
{
    if (isMyGardenPick(cboSite->currentText())) {
        txtGrid->setText(app().CurrentUser.UserGridRef);
        return;
    }
    QString gridRef;
    bool verified = false;
    if (m_db)
        LookupValue(*m_db, QStringLiteral("Sites"), QStringLiteral("Location"), QStringLiteral("GridRef"),
                    QStringLiteral("Verified"), cboSite->currentText(), gridRef, verified);
    txtGrid->setText(gridRef);
    chkSite->setChecked(verified);
}

void formData::cmdToday_Click()
{
    txtDate->setText(formatRecordDate(Clock::today()));
}

void formData::cmdAdd_Click()
{
    const EntryTexts texts{cboSpecies->currentText(), txtLatin->text(), cboSite->currentText(),
                           txtGrid->text(),           txtDate->text(),  txtNum->text()};
    bool focusDate = false;
    if (!reportFields(CheckFields(texts, app().CalendarOpen), &focusDate)) {
        if (focusDate)
            txtDate->setFocus();
        return;
    }
    if (!reportMonthRule(checkMonthRule(txtDate->text(), m_month.FileMonth)))
        return;

    RecordEntry entry;
    entry.species = cboSpecies->currentText();
    entry.speciesVerified = chkSpecies->isChecked();
    entry.latin = txtLatin->text();
    entry.site = cboSite->currentText();
    entry.siteVerified = chkSite->isChecked();
    entry.grid = txtGrid->text();
    entry.date = txtDate->text();
    entry.num = txtNum->text();
    entry.comment = txtComment->text();
    entry.recorder = txtUser->text();
    entry.userName = app().CurrentUser.UserName;
    entry.userTown = app().CurrentUser.UserTown;

    if (m_store->count() == 0 && !app().OldFileLoaded)
        m_store->applyHeaderFormat(HeaderFormat);

    const QStringList record = buildRecord(entry);
    if (m_store->RecordExists(record)) {
        MsgBox(QStringLiteral("This Record Already Exists in this Set of Data") + kCrLf +
                   QStringLiteral("It Cannot be Added"),
               Buttons::Ok, QStringLiteral("Duplicate Data"));
        return;
    }
    m_undo->push(new AddRecordCommand(m_store.get(), record, isRareSpecies(entry.species)));

    showRecordCount();
    txtNum->setText(QStringLiteral("1"));
    txtComment->clear();
    sizeGridColumns();
    ScrollToEnd(Grid1);
    app().UnsavedRecords = true;
    cboSpecies->setFocus();
}

} // namespace mera
