#pragma once

#include <QWidget>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace mera {

// The list of the abbreviations that name the parts of large sites. It stays open beside the main
// window, above other windows while its box is checked, and never blocks the main window.
class formAbb : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool AlwaysOnTop READ AlwaysOnTop WRITE setAlwaysOnTop)
public:
    explicit formAbb(QWidget* parent = nullptr);

    // Shows the list beside the main window; when it is open already, brings it to the front.
    static formAbb* showAbbreviations(QWidget* parent);

    bool AlwaysOnTop() const { return m_bAlwaysOnTop; }
    void setAlwaysOnTop(bool bState);

public Q_SLOTS:
    void Check1_Click();
    void Command1_Click();

private:
    // Controls are private: tests reach them by objectName.
    QPlainTextEdit* Text2 = nullptr; // the explanation
    QPlainTextEdit* Text1 = nullptr; // the list
    QCheckBox* Check1 = nullptr;
    QPushButton* Command1 = nullptr;

    void Form_Load();

    bool m_bAlwaysOnTop = false;
};

} // namespace mera
