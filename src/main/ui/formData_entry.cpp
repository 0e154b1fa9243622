// The entry area: the pickers, the date box and adding a record.
#include "main/ui/formData.h"

#include "datepicker/ui/formCal.h"
#include "main/ui/QuickEntry.h"
#include "main/ui/UpDown.h"
#include "entry/DateCheck.h"
#include "entry/FieldChecks.h"
#include "entry/KeyFilter.h"
#include "records/MonthFile.h"
#include "entry/RecordBuilder.h"
#include "records/RecordStore.h"
#include "entry/ui/ComboTypeAhead.h"
#include "entry/ui/KeyRules.h"
#include "gridref/ui/SiteMapWindow.h"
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
#include <QSignalBlocker>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QUndoStack>

namespace mera {

void formData::wireEntryArea()
{
    const auto pickerRule = [](int keyAscii, qsizetype) { return FilterKey(keyAscii, 9); };
    for (QComboBox* picker : {cboSpecies, cboSite}) {
        ComboTypeAhead::install(picker);
        KeyRuleFilter* filter =
            KeyRuleFilter::installForPastes(picker->lineEdit(), pickerRule, RefusedKey::beep, picker);
        if (picker == cboSite)
            connect(filter, &KeyRuleFilter::contextMenuReady, this, &formData::addSiteMapEntry);
    }
    // The site map, from the site picker's menu or Ctrl+M anywhere in the window.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_M), this), &QShortcut::activated, this,
            &formData::showSiteMap);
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
    // After the window's own filters, so that the lists of matches see Down and Enter first.
    m_quick->attachPickers(cboSpecies, cboSite);
    m_quick->setDatabase([this] { return m_db.get(); });
    m_quick->setRecords(m_store);
    m_quick->setMonthFile([this] { return monthFilePath(); });
    // The one place the quick line learns which month file the grid's records stand for.
    m_quick->setGridFile([this] { return m_session->standsFor(); });
    m_quick->setAddRecord([this](const QString& species, const QString& count, const QString& comment) {
        return addQuickRecord(species, count, comment);
    });
}

void formData::addSiteMapEntry(QMenu* menu)
{
    menu->addSeparator();
    // The key is shown, not bound here: the window's shortcut is the one.
    QAction* map = menu->addAction(QStringLiteral("Show Site on &Map\tCtrl+M"));
    map->setObjectName(QStringLiteral("mnuSiteMap"));
    // Once the menu has closed.
    connect(map, &QAction::triggered, this, &formData::showSiteMap, Qt::QueuedConnection);
}

void formData::showSiteMap()
{
    SiteMapWindow::showSite(cboSite->currentText(), txtGrid->text(), this);
}

bool formData::eventFilter(QObject* watched, QEvent* event)
{
    // A database that was locked at start is tried again when a picker is about to be used. Quietly:
    // a box here would take the focus and bring it back, and so ask again without end.
    if ((watched == cboSpecies || watched == cboSite) && event->type() == QEvent::FocusIn)
        retryLockedDatabase();
    if (gridEventFilter(watched, event))
        return true;
    const bool entryBox = watched == cboSpecies || watched == cboSite || watched == txtDate || watched == txtNum ||
                          watched == txtComment;
    // Ctrl+Z takes back the last change to the records unless the box has typing of its own to undo.
    if (entryBox && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo)) {
        const auto* picker = qobject_cast<QComboBox*>(watched);
        const auto* edit = picker ? picker->lineEdit() : qobject_cast<QLineEdit*>(watched);
        if (edit && !edit->isUndoAvailable())
            return true; // not taken by the box: the window's undo runs
    }
    if (entryBox && event->type() == QEvent::KeyPress) {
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
    QWidget* mend = nullptr;
    if (addRecord(mend))
        cboSpecies->setFocus();
    else if (mend)
        focusToMend(mend);
}

bool formData::addQuickRecord(const QString& species, const QString& count, const QString& comment)
{
    const QString keptSpecies = cboSpecies->currentText();
    const QString keptCount = txtNum->text();
    const QString keptComment = txtComment->text();
    cboSpecies->setCurrentText(species);
    txtNum->setText(count);
    txtComment->setText(comment);
    QWidget* mend = nullptr;
    if (addRecord(mend))
        return true;
    cboSpecies->setCurrentText(keptSpecies);
    txtNum->setText(keptCount);
    txtComment->setText(keptComment);
    return false;
}

bool formData::addRecord(QWidget*& mend)
{
    const EntryTexts texts{cboSpecies->currentText(), txtLatin->text(), cboSite->currentText(),
                           txtGrid->text(),           txtDate->text(),  txtNum->text()};
    const FieldCheck check = CheckFields(texts, app().CalendarOpen);
    if (!reportFields(check)) {
        switch (check.failed) {
        case EntryStep::Species:
        case EntryStep::Latin:
            mend = cboSpecies;
            break;
        case EntryStep::Site:
        case EntryStep::GridRef:
            mend = cboSite;
            break;
        case EntryStep::Number:
            mend = txtNum;
            break;
        default:
            mend = txtDate;
            break;
        }
        return false;
    }
    if (!reportMonthRule(checkMonthRule(txtDate->text(), monthInUse().FileMonth, monthInUse().fullYear()))) {
        mend = txtDate;
        return false;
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
        m_store->applyHeaderFormat(m_session->HeaderFormat());

    const QStringList record = buildRecord(entry);
    if (m_store->RecordExists(record)) {
        reportDuplicateRecord();
        mend = cboSpecies;
        return false;
    }
    const bool rare = isRareSpecies(entry.species);
    m_undo->push(new AddRecordCommand(m_store, record, rare));
    m_quick->recordAdded(entry.species, entry.site, entry.date, record, rare);

    showRecordCount();
    txtNum->setText(QStringLiteral("1"));
    txtComment->clear();
    // The typing went into the record: Ctrl+Z in these boxes now takes back the Add, not the typing.
    // Quietly, and with the selection kept: nothing but the undo history is to change.
    for (QLineEdit* edit : {cboSpecies->lineEdit(), cboSite->lineEdit(), txtDate, txtComment}) {
        const int start = edit->selectionStart();
        const int length = int(edit->selectedText().size());
        const int cursor = edit->cursorPosition();
        const QSignalBlocker quiet(edit);
        edit->setText(edit->text());
        if (start >= 0)
            edit->setSelection(start, length);
        else
            edit->setCursorPosition(cursor);
    }
    sizeGridColumns();
    ScrollToEnd(Grid1);
    // The rows counted above are heading-high, so the newest may still be cut: bring it wholly into view,
    // which also leaves the grid at its end for the scroll bars that may follow.
    Grid1->scrollTo(Grid1->model()->index(m_store->count() - 1, std::max(0, Grid1->columnAt(0))));
    return true;
}

} // namespace mera
