#include "entry/ui/SearchDropDown.h"

#include "entry/PickerSearch.h"

#include <QComboBox>
#include <algorithm>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

namespace mera {

SearchDropDown* SearchDropDown::install(QComboBox* combo, const PickerSearch* search)
{
    return new SearchDropDown(combo, search);
}

SearchDropDown::SearchDropDown(QComboBox* combo, const PickerSearch* search)
    : QObject(combo)
    , m_combo(combo)
    , m_search(search)
{
    // A window of its own so that it can hang below the box over the rest of the window; it shows
    // without being activated, so the keys stay with the box.
    m_list = new QListWidget(combo);
    m_list->setObjectName(combo->objectName() + QStringLiteral("Matches"));
    m_list->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    m_list->setAttribute(Qt::WA_ShowWithoutActivating);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setAccessibleName(QStringLiteral("Matches"));
    m_list->setUniformItemSizes(true);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { choose(m_list->row(item)); });

    combo->installEventFilter(this);
    QLineEdit* edit = combo->lineEdit();
    connect(edit, &QLineEdit::textChanged, this, &SearchDropDown::update);
    connect(edit, &QLineEdit::selectionChanged, this, &SearchDropDown::update);
}

bool SearchDropDown::isShown() const
{
    return m_list->isVisible();
}

QString SearchDropDown::typed() const
{
    const QLineEdit* edit = m_combo->lineEdit();
    const QString text = edit->text();
    if (edit->hasSelectedText() && edit->selectionEnd() == text.size())
        return text.left(edit->selectionStart());
    return text;
}

void SearchDropDown::update()
{
    if (m_choosing)
        return;
    const QString text = typed();
    if (text.trimmed().isEmpty() || !m_combo->lineEdit()->hasFocus()) {
        hide();
        return;
    }
    if (m_prepare)
        m_prepare();
    const QList<PickerSearch::Found> found = m_search->find(text, kShown);
    const bool more = std::any_of(found.cbegin(), found.cend(), [&](const PickerSearch::Found& f) {
        return !m_search->name(f.index).startsWith(text, Qt::CaseInsensitive);
    });
    if (!more) {
        hide();
        return;
    }
    m_list->clear();
    for (const PickerSearch::Found& f : found) {
        auto* item = new QListWidgetItem(m_search->name(f.index), m_list);
        item->setData(Qt::UserRole, f.index);
    }
    m_list->setCurrentRow(-1);
    const int rows = int(found.size());
    m_list->resize(m_combo->width(), m_list->sizeHintForRow(0) * rows + 2 * m_list->frameWidth());
    m_list->move(m_combo->mapToGlobal(QPoint(0, m_combo->height())));
    m_list->show();
}

void SearchDropDown::hide()
{
    if (m_list->isVisible())
        m_list->hide();
}

void SearchDropDown::mark(int row)
{
    m_list->setCurrentRow(row);
}

void SearchDropDown::choose(int row)
{
    QListWidgetItem* item = m_list->item(row);
    hide();
    if (!item)
        return;
    m_choosing = true;
    m_combo->setCurrentIndex(item->data(Qt::UserRole).toInt());
    m_combo->lineEdit()->selectAll();
    m_choosing = false;
}

bool SearchDropDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_combo)
        return false;
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide) {
        hide();
        return false;
    }
    if (event->type() != QEvent::KeyPress || !isShown())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const int row = m_list->currentRow();
    switch (key->key()) {
    case Qt::Key_Down:
        mark(std::min(row + 1, m_list->count() - 1));
        return true;
    case Qt::Key_Up:
        mark(row - 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (row < 0) {
            hide();
            return false;
        }
        choose(row);
        return true;
    case Qt::Key_Escape:
        hide();
        return true;
    default:
        return false;
    }
}

} // namespace mera
