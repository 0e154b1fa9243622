// Editing the records in the grid, the comment editor, the font menu and resizing.
#include "main/ui/formData.h"

#include "records/MonthFile.h"
#include "records/RecordEdits.h"
#include "records/RecordStore.h"
#include "records/ui/RecordCommands.h"
#include "records/ui/RecordTableModel.h"
#include "records/ui/Reports.h"
#include "support/AppState.h"
#include "support/ElasticLimits.h"
#include "support/ui/ElasticWindow.h"
#include "support/ui/FGAutosize.h"
#include "support/ui/MessageBox.h"
#include "windows/ui/formEdit.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QResizeEvent>
#include <QTableView>
#include <QTimer>
#include <QWindow>
#include <QUndoStack>

namespace mera {

void formData::wireGrid()
{
    m_undo = new QUndoStack(this);
    connect(m_undo, &QUndoStack::canUndoChanged, mnuUndo, &QAction::setEnabled);
    connect(m_undo, &QUndoStack::undoTextChanged, mnuUndo, [this](const QString& what) {
        mnuUndo->setText(what.isEmpty() ? QStringLiteral("&Undo") : QStringLiteral("&Undo ") + what);
    });
    // Steps taken on records that have since been replaced cannot be taken back.
    connect(m_store, &RecordStore::wasReset, m_undo, &QUndoStack::clear);

    connect(Grid1, &QAbstractItemView::clicked, this, &formData::Grid1_Click);
    connect(Grid1, &QAbstractItemView::doubleClicked, this, &formData::Grid1_DblClick);
    connect(Grid1, &QWidget::customContextMenuRequested, this, &formData::Grid1_MouseDown);
    // The highlight follows the row the keys or the right button move to as well, so the row a deletion
    // takes is always the one shown.
    connect(Grid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { m_model->setHighlightedRow(current.row()); });
    // Rows going or coming move the current row without a signal for it; the highlight goes with it.
    const auto followCurrent = [this] { m_model->setHighlightedRow(Grid1->currentIndex().row()); };
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, followCurrent);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, followCurrent);
    Grid1->installEventFilter(this);
    txtComment->installEventFilter(this);
}

bool formData::gridEventFilter(QObject* watched, QEvent* event)
{
    if (watched == Grid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QModelIndex current = Grid1->currentIndex();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (key == Qt::Key_F2 || enter) {
            // The keys for what a double-click does: only on a record, never the headings; elsewhere in
            // the grid they do nothing (Enter does not add a record from here).
            if (current.isValid() && current.column() == RecordTableModel::Comments)
                editRecordComment(current.row());
            else if (current.isValid() && current.column() == RecordTableModel::Number)
                changeCount(current.row());
            return true;
        }
        if (key == Qt::Key_Delete) {
            // The key is ours, beyond the menu: it always asks, the only record too.
            if (current.isValid()) {
                DeleteRow = current.row();
                deleteRecord(DeleteRow, true);
            }
            return true;
        }
    }
    if (watched == Grid1 && event->type() == QEvent::FocusIn && !Grid1->currentIndex().isValid() &&
        m_store->count() > 0) {
        // Coming in by Tab: the newest record becomes the current one, so the focus shows where it is.
        Grid1->setCurrentIndex(m_model->index(m_store->count() - 1, 0));
    }
    if (watched == txtComment) {
        const bool f2 = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2;
        if (f2 || event->type() == QEvent::MouseButtonDblClick) {
            txtComment_Edit();
            return true;
        }
    }
    return false;
}

void formData::Grid1_Click()
{
    m_model->setHighlightedRow(Grid1->currentIndex().row());
}

void formData::Grid1_DblClick()
{
    const QModelIndex current = Grid1->currentIndex();
    if (!current.isValid())
        return;
    if (current.column() == RecordTableModel::Number)
        changeCount(current.row());
    else if (current.column() == RecordTableModel::Comments)
        editRecordComment(current.row());
}

void formData::changeCount(int row)
{
    const QString species = m_store->field(row, RecordField::Vernacular);
    const QString old = m_store->field(row, RecordField::Quantity);
    const QString count = txtNum->text();
    if (count.compare(old, Qt::CaseInsensitive) == 0)
        return;
    // The count a record is added with is the only count it may be given.
    if (!isCount(count)) {
        MsgBox(QStringLiteral("How Many of this Species?"), Buttons::Ok, QStringLiteral("Data Entry Error"));
        txtNum->setFocus();
        return;
    }
    if (m_store->recordExistsBesides(row, withField(m_store->fields(row), RecordField::Quantity, count))) {
        reportDuplicateRecord();
        return;
    }
    const QString question = QStringLiteral("You Have Changed the Species Count for ") + species + kCrLf +
                             QStringLiteral("From ") + old + QStringLiteral(" To ") + count + kCrLf +
                             QStringLiteral("Do Want to Accept the Change?");
    if (MsgBox(question, Buttons::YesNo, QStringLiteral("Data Changed")) != Answer::Yes)
        return;
    m_undo->push(new SetFieldCommand(m_store, row, RecordField::Quantity, count, QStringLiteral("Change Count")));
    recordsEdited();
}

formEdit* formData::commentEditor()
{
    if (!m_edit)
        m_edit = new formEdit(this);
    return m_edit;
}

bool formData::runCommentEditor(QString& text, bool* edited)
{
    formEdit* editor = commentEditor();
    editor->origText = text;
    editor->exec();
    text = editor->strEdit;
    if (edited)
        *edited = editor->bflgEdited;
    return editor->bflgEditOk;
}

void formData::editRecordComment(int row)
{
    const QString before = m_store->field(row, RecordField::Comments);
    QString text = before;
    runCommentEditor(text);
    // A paste may have brought tabs or line breaks; the field is cleaned as every field is.
    text = RecordRows::cleanField(text);
    if (text == before)
        return; // Cancel, or accepted unchanged: nothing to save
    if (m_store->recordExistsBesides(row, withField(m_store->fields(row), RecordField::Comments, text))) {
        reportDuplicateRecord();
        return;
    }
    m_undo->push(new SetFieldCommand(m_store, row, RecordField::Comments, text, QStringLiteral("Edit Comment")));
    recordsEdited();
}

void formData::txtComment_Edit()
{
    // The entry comment is not a record yet, so editing it leaves the records' saved state alone.
    QString text = txtComment->text();
    runCommentEditor(text);
    txtComment->setText(text);
}

void formData::Grid1_MouseDown(const QPoint& pos)
{
    // The row under the pointer is the one the menu deletes and the question names.
    const QModelIndex at = Grid1->indexAt(pos);
    // The highlight moves to that row too, so the row asked about is the row shown.
    if (at.isValid() && at.row() != Grid1->currentIndex().row())
        Grid1->setCurrentIndex(at);
    DeleteRow = at.isValid() ? at.row() : Grid1->currentIndex().row();
    if (m_store->count() == 0) {
        MsgBox(QStringLiteral("Cannot Delete Last Row") + kCrLf +
               QStringLiteral("Use Clear & Restart to Remove Last Row"));
        return;
    }
    if (DeleteRow < 0)
        return;
    mnuP->popup(Grid1->viewport()->mapToGlobal(pos));
}

void formData::mnuDel_Click()
{
    deleteRecord(DeleteRow, m_store->count() >= 2);
}

void formData::deleteRecord(int row, bool ask)
{
    if (row < 0 || row >= m_store->count())
        return;
    if (ask) {
        const QString question = QStringLiteral("Are You Sure You Want to Delete Species ") +
                                 m_store->field(row, RecordField::Vernacular) + QStringLiteral(" at Grid Ref. ") +
                                 m_store->field(row, RecordField::Gridref) + QStringLiteral(" ?");
        // Yes deletes, so Enter gives No.
        if (MsgBox(question, Buttons::YesNo, QStringLiteral("Confirm Deletion"), Answer::No) != Answer::Yes)
            return;
    }
    m_undo->push(new DeleteRecordCommand(m_store, row));
    recordsEdited();
}

void formData::mnuCancel_Click() {}

void formData::mnuUndo_Click()
{
    if (!m_undo->canUndo())
        return;
    m_undo->undo();
    m_session->undone();
    recordsEdited();
}

void formData::recordsEdited()
{
    showRecordCount();
    sizeGridColumns();
}

void formData::mnuIncFont_Click()
{
    changeFontSizes(1);
}

void formData::mnuDecFont_Click()
{
    changeFontSizes(-1);
}

void formData::changeFontSizes(int delta)
{
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->window() != this)
            continue; // the comment editor and other windows of ours keep their fonts
        // A combo box's own text box follows the combo box.
        const bool textBox = qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget());
        const bool label = qobject_cast<QLabel*>(w) && w != lblComment && w != lblRare;
        if (!textBox && !label && !qobject_cast<QComboBox*>(w) && w != Grid1)
            continue;
        QFont font = w->font();
        if (font.pointSize() <= 0)
            continue;
        font.setPointSize(stepFontPoints(font.pointSize(), delta));
        w->setFont(font);
    }
    Grid1->verticalHeader()->setDefaultSectionSize(Grid1->fontMetrics().height() + 6);
    holdGridRows();
    holdDateWidth();
    sizeGridColumns();
    // Bigger text widens the controls: the window grows to fit them as far as the screen allows and the
    // grid gives up height; smaller text gives the window back its resting size.
    FitToScreen();
}

void formData::holdDateWidth()
{
    // A whole date at any size of text, with the box's frame and margins.
    txtDate->setMinimumWidth(txtDate->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) +
                             txtDate->minimumSizeHint().width());
}

void formData::holdGridRows()
{
    const int rows = 3;
    Grid1->setMinimumHeight(Grid1->horizontalHeader()->sizeHint().height() +
                            rows * Grid1->verticalHeader()->defaultSectionSize() + 2 * Grid1->frameWidth());
}

void formData::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // A size the user gave the window is the one to come back to after bigger fonts.
    if (event->spontaneous() && !m_fitting && event->size() != m_fitted && isVisible())
        m_restSize = event->size();
    Form_Resize();
}

void formData::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The window system's frame is known once the window is up: fit again with it, and on every screen the
    // window is moved to.
    QTimer::singleShot(0, this, &formData::FitToScreen);
    connect(windowHandle(), &QWindow::screenChanged, this, &formData::FitToScreen);
}

void formData::Form_Resize()
{
    if (Initialising || !m_elastic)
        return;
    m_elastic->FormResize(this);
}

} // namespace mera
