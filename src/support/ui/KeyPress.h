#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QWidget;

class QMenu;

namespace mera {

// The character code a key press gives the program's key rules: Backspace 8, Enter 13, Escape 27, or the
// typed character's code; 0 for keys that type nothing (arrows, Delete, Tab, function keys, Ctrl shortcuts),
// which reach the box untouched.
int keyAsciiOf(const QKeyEvent& event);

// A key rule on a text box: given the code and the length of the box's text before the key, it returns the
// same code to let the key through, another code to type that character instead, or 0 to drop the key.
using KeyRule = std::function<int(int keyAscii, qsizetype lengthBefore)>;

enum class RefusedKey { Silent, beep };

// Holds a box to its key rule however text comes in: typed keys, paste (keys, context menu, middle button),
// drag and drop, input methods. Pasted or dropped text replaces the selection, then goes in as if its
// characters were typed one by one: refused ones are dropped, with one beep for the lot when the rule beeps. Enter and
// Escape are commands, not characters: when the rule has no place for them they go on to the window (its default
// button, Cancel). The box owns the filter.
class KeyRuleFilter : public QObject {
    Q_OBJECT
public:
    static KeyRuleFilter* install(QLineEdit* box, KeyRule rule, RefusedKey refused = RefusedKey::Silent);
    // Everything but typed keys, which another filter owns (the pickers' type-ahead). keyTarget is the
    // widget that takes the keys for the box when that is not the box itself (an editable combo box).
    static KeyRuleFilter* installForPastes(QLineEdit* box, KeyRule rule, RefusedKey refused,
                                           QWidget* keyTarget = nullptr);

    // Puts text in at the caret, over the selection, as if typed.
    void insertAsTyped(const QString& text);

Q_SIGNALS:
    // The box's context menu, built and about to show: its owner may add entries of its own.
    void contextMenuReady(QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyRuleFilter(QLineEdit* box, KeyRule rule, RefusedKey refused, bool typedKeys);
    bool typedKey(QKeyEvent* event);
    bool contextMenu(QEvent* event);
    QString filtered(const QString& text, bool* refused) const;

    QLineEdit* m_box;
    KeyRule m_rule;
    RefusedKey m_refused;
    bool m_typedKeys;
};

} // namespace mera
