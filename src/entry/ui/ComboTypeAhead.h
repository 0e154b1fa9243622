#pragma once

#include "entry/AutoComplete.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

class QAbstractItemModel;
class QComboBox;
class QKeyEvent;
class QWidget;

namespace mera {

// The type-ahead of an editable picker (cboSpecies, cboSite). Each typed character, Backspace, Enter or
// Escape goes through FilterKey mode 9, then AutoCompleteCombo, whether the list is dropped down or not;
// the box's text changes once per key, so currentTextChanged follows every key press (emptying included).
// Other keys keep their usual meaning. The whole text is selected when the box gets the focus, by a click
// too. Owned by the combo box.
class ComboTypeAhead : public QObject {
    Q_OBJECT
public:
    explicit ComboTypeAhead(QComboBox* combo); // installs itself; the combo box owns it
    static ComboTypeAhead* install(QComboBox* combo) { return new ComboTypeAhead(combo); }

    // One key press given as its character code, as if typed; true when the key was used up.
    bool keyPress(int keyAscii);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchModel();
    void apply(const TypeAheadResult& result);
    void selectAll();
    const AutoCompleteList& list();

    QComboBox* m_combo;
    QPointer<QAbstractItemModel> m_model;
    QList<QMetaObject::Connection> m_modelConnections;
    int m_modelColumn = 0;
    AutoCompleteList m_list;
    bool m_stale = true;
    bool m_rebuildQueued = false;
    bool m_selectAfterClick = false;
};

// Keys that would change the text are dropped without a sound (the month and year lists, cboMonth and
// cboYear); moving, selecting and copying still work.
class DiscardKeys : public QObject {
    Q_OBJECT
public:
    static DiscardKeys* install(QWidget* target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace mera
