#pragma once

#include "main/UserSetupState.h"
#include "support/AppState.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace mera {

// The user setup window: the observer's name, town or district and home grid reference.
class formUser : public QDialog {
    Q_OBJECT
public:
    explicit formUser(UserSetupState& state, QWidget* parent = nullptr);

    const UserSetupState& state() const { return m_state; }

    // False when a field is refused (the window stays open).
    bool SaveUserData();
    void OKButton_Click() { SaveUserData(); }
    void CancelButton_Click();

protected:
    // Escape and the window's close box act as the Cancel button.
    void reject() override;

private:
    // Controls are private: tests reach them by objectName.
    QLabel* Label3;
    QLabel* Label1;
    QLineEdit* txtName;
    QLabel* Label2;
    QLineEdit* txtAddr;
    QLabel* Label6;
    QLabel* lblGridInfo; // what txtGrid's reference names, for information
    QLineEdit* txtGrid;
    QLabel* Label7;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QLabel* Picture1;

    void Form_Load();
    int txtGrid_KeyPress(int keyAscii, qsizetype length);

    UserSetupState& m_state;
};

enum class UserSetupResult { Accepted, ExitProgram };

// "Input User Name": shows the setup until an identity is accepted (or the user chooses to exit at the
// "User Setup" box), sets app().CurrentUser, then writes the user file when needed. onAccepted runs
// before the file is written, for the caller to show the new name.
UserSetupResult runUserSetup(QWidget* parent, UserSetupState& state,
                             const std::function<void(const UserInfo&)>& onAccepted = {});

enum class UserFileWrite {
    Written,
    NotNeeded, // nothing changed and the file is there
    Declined,  // the user kept the old file
    Failed,    // the write was cancelled
};

// After a setup: writes when the texts changed or there is no file yet, asking first before an
// existing file is overwritten, and offering Retry when the write fails.
UserFileWrite saveUserFileAfterSetup(const QString& dataPath, const UserInfo& user, bool changed);

} // namespace mera
