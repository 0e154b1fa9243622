#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QLineEdit;

namespace mera {

// The character code a key press gives the program's key rules: Backspace 8, Enter 13, Escape 27, or the
// typed character's code; 0 for keys that type nothing (arrows, Delete, Tab, function keys, Ctrl shortcuts),
// which reach the box untouched.
int keyAsciiOf(const QKeyEvent& event);

// A key rule on a text box: given the code, it returns the same code to let the key through, another code
// to type that character instead, or 0 to drop the key.
using KeyRule = std::function<int(int keyAscii)>;

class KeyRuleFilter : public QObject {
    Q_OBJECT
public:
    // The box owns the filter.
    static KeyRuleFilter* install(QLineEdit* box, KeyRule rule);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyRuleFilter(QLineEdit* box, KeyRule rule);
    QLineEdit* m_box;
    KeyRule m_rule;
};

} // namespace mera
