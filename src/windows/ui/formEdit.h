#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace mera {

// "Edit Comments": a larger box for a record's comment. The caller sets origText, runs exec() and reads
// strEdit and bflgEdited. One window serves every use, so the four public values keep what the last use
// left in them until they are set again.
class formEdit : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 255;

    explicit formEdit(QWidget* parent = nullptr);

    bool bflgEditOk = false; // True after Ok, False after Cancel
    QString strEdit;         // the edited text after Ok, origText after Cancel
    QString origText;        // the text to edit, set by the caller
    bool bflgEdited = false; // an ordinary key was typed; False after Cancel

    void setVisible(bool visible) override;

public Q_SLOTS:
    void cmdOk_Click();
    void cmdCancel_Click();
    void reject() override; // the title bar's close and Escape: the same as Cancel

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Controls are private: tests reach them by objectName.
    QPlainTextEdit* Text1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblNum = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Form_Load();
    void Text1_Change();
    // False when the key must not reach the text.
    bool Text1_KeyPress(int keyAscii);

    bool AtMaxLength = false;
    bool m_closing = false;
};

} // namespace mera
