#include "records/ui/ComboTypeAhead.h"

#include "records/KeyFilter.h"
#include "records/ui/KeyRules.h"
#include "support/ui/KeyPress.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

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
    const auto markStale = [this] { m_stale = true; };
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
    } else if (m_combo->currentIndex() != -1) {
        // Leaving the list would first blank the box; only the text set below is to be seen.
        const QSignalBlocker quiet(edit);
        m_combo->setCurrentIndex(-1);
    }
    if (edit->text() != result.text)
        m_combo->setEditText(result.text);
    // Caret at the end of the typed prefix, the rest of the entry selected after it.
    if (result.selLength > 0)
        edit->setSelection(result.selStart + result.selLength, -int(result.selLength));
    else
        edit->setCursorPosition(int(result.caret));
}

bool ComboTypeAhead::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == m_combo) {
        // Coming back from the drop-down list or another window is no new visit to the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        // Let the box take the focus first, then select over whatever it chose.
        static_cast<QObject*>(m_combo)->event(event);
        QLineEdit* edit = m_combo->lineEdit();
        const int length = int(edit->text().size());
        edit->setSelection(length, -length);
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const int keyAscii = keyAsciiOf(*static_cast<QKeyEvent*>(event));
    if (keyAscii == 0)
        return false;
    return keyPress(keyAscii);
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
