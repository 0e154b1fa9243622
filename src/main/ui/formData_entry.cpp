// The entry area: the pickers, the date box and adding a record.
#include "main/ui/formData.h"

#include "datepicker/ui/formCal.h"
#include "main/ui/UpDown.h"
#include "entry/DateCheck.h"
#include "entry/FieldChecks.h"
#include "entry/KeyFilter.h"
#include "records/MonthFile.h"
#include "entry/RecordBuilder.h"
#include "records/RecordStore.h"
#include "entry/ui/ComboTypeAhead.h"
#include "entry/ui/KeyRules.h"
#include "records/ui/RecordCommands.h"
#include "records/ui/Reports.h"
#include "refdb/DBfuncs.h"
#include "refdb/RefDb.h"
#include "support/AppState.h"
#include "support/Clock.h"

#include "support/ui/FGAutosize.h"
#include "support/ui/KeyPress.h"
#include "support/ui/MessageBox.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QUndoStack>

namespace mera {

void formData::wireEntryArea()
{
    const auto pickerRule = [](int keyAscii, qsizetype) { return FilterKey(keyAscii, 9); };
    for (QComboBox* picker : {cboSpecies, cboSite}) {
        ComboTypeAhead::install(picker);
        KeyRuleFilter::installForPastes(picker->lineEdit(), pickerRule, RefusedKey::beep, picker);
    }
    DiscardKeys::install(cboMonth);
    DiscardKeys::install(cboYear);
    KeyRuleFilter::install(
        txtNum, [](int keyAscii, qsizetype) { return FilterKey(keyAscii, 1); }, RefusedKey::beep);

    connect(cboSpecies, &QComboBox::currentTextChanged, this, &formData::cboSpecies_Change);
    connect(cboSite, &QComboBox::currentTextChanged, this, &formData::cboSite_Change);
    connect(cmdToday, &QPushButton::clicked, this, &formData::cmdToday_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &formData::cmdAdd_Click);
    txtDate->installEventFilter(this);
    // Enter adds from any box of the entry area; the date box also opens the picker.
    for (QWidget* box :
         {static_cast<QWidget*>(cboSpecies), static_cast<QWidget*>(cboSite), static_cast<QWidget*>(txtDate),
          static_cast<QWidget*>(txtNum), static_cast<QWidget*>(txtComment)})
        box->installEventFilter(this);
}

bool formData::eventFilter(QObject* watched, QEvent* event)
{
    // A database that was locked at start is tried again when a picker is about to be used. Quietly:
    // a box here would take the focus and bring it back, and so ask again without end.
    if ((watched == cboSpecies || watched == cboSite) && event->type() == QEvent::FocusIn)
        retryLockedDatabase();
    if (gridEventFilter(watched, event))
        return true;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // In a picker whose list is open, Enter takes the marked entry instead.
        const auto* picker = qobject_cast<QComboBox*>(watched);
        if (enter && !(picker && picker->view()->isVisible())) {
            cmdAdd->click();
            return true;
        }
        if (watched == txtNum && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            UpDown1->stepBy(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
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

namespace {
// The box to mend after a refused record, its text selected so that typing replaces it. The Latin name and
// the grid reference only follow the pickers, so those are the boxes to mend.
void focusToMend(QWidget* box)
{
    box->setFocus(Qt::OtherFocusReason);
    if (auto* combo = qobject_cast<QComboBox*>(box))
        combo->lineEdit()->selectAll();
    else if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->selectAll();
}
} // namespace

void formData::cmdAdd_Click()
{
    const EntryTexts texts{cboSpecies->currentText(), txtLatin->text(), cboSite->currentText(),
                           txtGrid->text(),           txtDate->text(),  txtNum->text()};
    const FieldCheck check = CheckFields(texts, app().CalendarOpen);
    if (!reportFields(check)) {
        switch (check.failed) {
        case EntryStep::Species:
        case EntryStep::Latin:
            focusToMend(cboSpecies);
            break;
        case EntryStep::Site:
        case EntryStep::GridRef:
            focusToMend(cboSite);
            break;
        case EntryStep::Number:
            focusToMend(txtNum);
            break;
        default:
            focusToMend(txtDate);
            break;
        }
        return;
    }
    if (!reportMonthRule(checkMonthRule(txtDate->text(), m_month.FileMonth, m_month.fullYear()))) {
        focusToMend(txtDate);
        return;
    }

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
        focusToMend(cboSpecies);
        return;
    }
    m_undo->push(new AddRecordCommand(m_store.get(), record, isRareSpecies(entry.species)));

    showRecordCount();
    txtNum->setText(QStringLiteral("1"));
    txtComment->clear();
    sizeGridColumns();
    ScrollToEnd(Grid1);
    // The rows counted above are heading-high, so the newest may still be cut: bring it wholly into view,
    // which also leaves the grid at its end for the scroll bars that may follow.
    Grid1->scrollTo(Grid1->model()->index(m_store->count() - 1, std::max(0, Grid1->columnAt(0))));
    app().UnsavedRecords = true;
    cboSpecies->setFocus();
}

} // namespace mera
