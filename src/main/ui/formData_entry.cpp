// The entry area: the pickers, the date box and adding a record.
#include "main/ui/formData.h"

#include "datepicker/ui/formCal.h"
#include "main/AppState.h"
#include "records/DateCheck.h"
#include "records/FieldChecks.h"
#include "records/KeyFilter.h"
#include "records/MonthFile.h"
#include "records/RecordBuilder.h"
#include "records/RecordStore.h"
#include "records/ui/ComboTypeAhead.h"
#include "records/ui/RecordCommands.h"
#include "refdb/DBfuncs.h"
#include "refdb/RefDb.h"
#include "support/Clock.h"
#include "support/MessageBox.h"
#include "support/ui/FGAutosize.h"
#include "support/ui/KeyPress.h"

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
    KeyRuleFilter::install(txtNum, [](int keyAscii) { return FilterKey(keyAscii, 1); });

    connect(cboSpecies, &QComboBox::currentTextChanged, this, &formData::cboSpecies_Change);
    connect(cboSite, &QComboBox::currentTextChanged, this, &formData::cboSite_Change);
    connect(cmdToday, &QPushButton::clicked, this, &formData::cmdToday_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &formData::cmdAdd_Click);
    txtDate->installEventFilter(this);

    followRecordsInIndex();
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
    if (IsMyGardenPick(cboSite->currentText())) {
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
    txtDate->setText(FormatRecordDate(Clock::today()));
}

void formData::followRecordsInIndex()
{
    // The duplicate index follows every change of the store row by row; a reset rebuilds it on next use.
    const auto rowFields = [this](int row) { return m_store->line(row).split(QLatin1Char('\t')); };
    connect(m_store.get(), &RecordStore::recordsInserted, this, [this, rowFields](int first, int last) {
        if (m_duplicatesDirty)
            return;
        for (int row = first; row <= last; ++row)
            m_duplicates.add(rowFields(row));
    });
    connect(m_store.get(), &RecordStore::recordsAboutToBeRemoved, this, [this, rowFields](int first, int last) {
        if (m_duplicatesDirty)
            return;
        for (int row = first; row <= last; ++row)
            m_duplicates.remove(rowFields(row));
    });
    connect(m_store.get(), &RecordStore::fieldAboutToChange, this, [this, rowFields](int row) {
        if (!m_duplicatesDirty)
            m_duplicates.remove(rowFields(row));
    });
    connect(m_store.get(), &RecordStore::fieldChanged, this, [this, rowFields](int row) {
        if (!m_duplicatesDirty)
            m_duplicates.add(rowFields(row));
    });
    connect(m_store.get(), &RecordStore::wasReset, this, [this] { m_duplicatesDirty = true; });
}

bool formData::wouldDuplicate(int row, const QStringList& fields)
{
    // The row's present fields stand in the index too; the edit is weighed against the other rows alone.
    refreshDuplicateIndex();
    const QStringList present = m_store->fields(row);
    m_duplicates.remove(present);
    const bool found = m_duplicates.contains(fields);
    m_duplicates.add(present);
    return found;
}

void formData::refreshDuplicateIndex()
{
    if (!m_duplicatesDirty)
        return;
    m_duplicates.clear();
    for (int row = 0; row < m_store->count(); ++row)
        m_duplicates.add(m_store->line(row).split(QLatin1Char('\t')));
    m_duplicatesDirty = false;
}

bool formData::RecordExists(const QStringList& fields)
{
    refreshDuplicateIndex();
    return m_duplicates.contains(fields);
}

void formData::cmdAdd_Click()
{
    const EntryTexts texts{cboSpecies->currentText(), txtLatin->text(), cboSite->currentText(),
                           txtGrid->text(),           txtDate->text(),  txtNum->text()};
    const FieldCheck check = CheckFields(texts, app().CalendarOpen);
    if (!check.ok()) {
        if (check.focusDate)
            txtDate->setFocus();
        return;
    }
    if (!CheckMonthRule(txtDate->text(), FileMonth))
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

    const QStringList record = BuildRecord(entry);
    if (RecordExists(record)) {
        MsgBox(QStringLiteral("This Record Already Exists in this Set of Data") + kCrLf +
                   QStringLiteral("It Cannot be Added"),
               Buttons::Ok, QStringLiteral("Duplicate Data"));
        return;
    }
    m_undo->push(new AddRecordCommand(m_store.get(), record, IsRareSpecies(entry.species)));

    ++RecordCount;
    lblNum->setText(QString::number(m_store->count()));
    txtNum->setText(QStringLiteral("1"));
    txtComment->clear();
    sizeGridColumns();
    ScrollToEnd(Grid1);
    app().UnsavedRecords = true;
    cboSpecies->setFocus();
}

} // namespace mera
