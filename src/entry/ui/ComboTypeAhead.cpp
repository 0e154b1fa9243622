#include "entry/ui/ComboTypeAhead.h"

#include "entry/KeyFilter.h"
#include "entry/ui/KeyRules.h"
#include "support/ui/KeyPress.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QTimer>

namespace mera {

ComboTypeAhead::ComboTypeAhead(QComboBox* combo)
    : QObject(combo)
    , m_combo(combo)
{
    if (!combo->isEditable())
        combo->setEditable(true);
    // The type-ahead places every character itself: Qt's own completion would fight it, and Enter must not
    // add the typed text to the list.
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->installEventFilter(this);
    combo->lineEdit()->installEventFilter(this);
    // The lists hold one line of plain text per entry: measuring one row sizes them all, so a long list
    // drops down without every row being laid out first.
    if (auto* rows = qobject_cast<QListView*>(combo->view()))
        rows->setUniformItemSizes(true);
    // With the list dropped down the keys go to the list; they must still type into the box.
    combo->view()->installEventFilter(this);
    watchModel();
}

void ComboTypeAhead::watchModel()
{
    for (const auto& connection : std::as_const(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    m_model = m_combo->model();
    m_modelColumn = m_combo->modelColumn();
    m_stale = true;
    if (!m_model)
        return;
    const auto markStale = [this] {
        m_stale = true;
        // The lookup table of a long list takes a moment to build: build it once the list has settled,
        // before the first key rather than on it.
        if (!m_rebuildQueued) {
            m_rebuildQueued = true;
            QTimer::singleShot(0, this, [this] {
                m_rebuildQueued = false;
                list();
            });
        }
    };
    m_modelConnections << connect(m_model, &QAbstractItemModel::rowsInserted, this, markStale)
                       << connect(m_model, &QAbstractItemModel::rowsRemoved, this, markStale)
                       << connect(m_model, &QAbstractItemModel::rowsMoved, this, markStale)
                       << connect(m_model, &QAbstractItemModel::modelReset, this, markStale)
                       << connect(m_model, &QAbstractItemModel::layoutChanged, this, markStale)
                       << connect(m_model, &QAbstractItemModel::dataChanged, this, markStale);
}

const AutoCompleteList& ComboTypeAhead::list()
{
    // A model swapped with setModel() sends nothing: notice it here.
    if (m_combo->model() != m_model || m_combo->modelColumn() != m_modelColumn)
        watchModel();
    if (m_stale) {
        QStringList entries;
        const int count = m_combo->count();
        entries.reserve(count);
        for (int i = 0; i < count; ++i)
            entries << m_combo->itemText(i);
        m_list.assign(entries);
        m_stale = false;
    }
    return m_list;
}

bool ComboTypeAhead::keyPress(int keyAscii)
{
    const int code = filterKeyOrBeep(keyAscii, 9);
    QLineEdit* edit = m_combo->lineEdit();
    const qsizetype caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const TypeAheadResult result = AutoCompleteCombo(list(), edit->text(), caret, code);
    if (result.apply)
        apply(result);
    return result.consumed;
}

void ComboTypeAhead::apply(const TypeAheadResult& result)
{
    QLineEdit* edit = m_combo->lineEdit();
    if (result.index >= 0) {
        // Choosing the entry also puts its text in the box.
        m_combo->setCurrentIndex(int(result.index));
    } else if (m_combo->currentIndex() != -1 && result.text.isEmpty()) {
        // Emptied: the lookup must see the empty box too.
        m_combo->setCurrentIndex(-1);
    } else if (m_combo->currentIndex() != -1) {
        // Leaving the list would first blank the box; only the text set below is to be seen.
        const QSignalBlocker quiet(edit);
        m_combo->setCurrentIndex(-1);
    }
    if (m_combo->view()->isVisible()) {
        // The open list marks the entry the box now shows, so that Enter there takes it.
        const QModelIndex entry = m_combo->model()->index(int(result.index), m_combo->modelColumn());
        m_combo->view()->setCurrentIndex(entry);
        if (entry.isValid())
            m_combo->view()->scrollTo(entry);
    }
    if (edit->text() != result.text)
        m_combo->setEditText(result.text);
    // Caret at the end of the typed prefix, the rest of the entry selected after it.
    if (result.selLength > 0)
        edit->setSelection(result.selStart + result.selLength, -int(result.selLength));
    else
        edit->setCursorPosition(int(result.caret));
}

void ComboTypeAhead::selectAll()
{
    QLineEdit* edit = m_combo->lineEdit();
    const int length = int(edit->text().size());
    edit->setSelection(length, -length);
}

bool ComboTypeAhead::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn: {
        if (watched != m_combo)
            return false;
        // Coming back from the drop-down list or another window is no new visit to the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        // Let the box take the focus first, then select over whatever it chose.
        static_cast<QObject*>(m_combo)->event(event);
        selectAll();
        // The click that brought the focus would put the caret in place of the selection: select again
        // once it is over, so that typing replaces the name rather than adding to it.
        m_selectAfterClick = reason == Qt::MouseFocusReason;
        return true;
    }
    case QEvent::FocusOut:
        if (watched == m_combo)
            m_selectAfterClick = false;
        return false;
    case QEvent::MouseButtonRelease:
        if (watched == m_combo->lineEdit() && m_selectAfterClick) {
            m_selectAfterClick = false;
            // A selection dragged by the user is theirs to keep.
            if (!m_combo->lineEdit()->hasSelectedText()) {
                static_cast<QObject*>(m_combo->lineEdit())->event(event);
                selectAll();
                return true;
            }
        }
        return false;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int keyAscii = keyAsciiOf(*key);
        if (keyAscii == 0)
            return false;
        if (watched == m_combo->view()) {
            // Enter and Escape stay with the open list (take the marked entry, close it).
            if (keyAscii == kKeyEnter || keyAscii == kKeyEscape)
                return false;
            // A Backspace the type-ahead leaves to the box (over a selection) is the box's still.
            if (!keyPress(keyAscii) && keyAscii == kKeyBackspace)
                m_combo->lineEdit()->backspace();
            return true;
        }
        return keyPress(keyAscii);
    }
    default:
        return false;
    }
}

DiscardKeys* DiscardKeys::install(QWidget* target)
{
    auto* filter = new DiscardKeys(target);
    target->installEventFilter(filter);
    return filter;
}

bool DiscardKeys::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const int keyAscii = keyAsciiOf(*key);
    if (keyAscii != 0 && keyAscii != kKeyEnter && keyAscii != kKeyEscape)
        return true;
    return key->key() == Qt::Key_Delete || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Paste) ||
           key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
           key->matches(QKeySequence::DeleteStartOfWord) || key->matches(QKeySequence::DeleteEndOfWord) ||
           key->matches(QKeySequence::DeleteEndOfLine) || key->matches(QKeySequence::DeleteCompleteLine);
}

} // namespace mera
