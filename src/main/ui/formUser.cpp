#include "main/ui/formUser.h"

#include "gridref/GridRef.h"
#include "gridref/ui/GridRefInfoLabel.h"
#include "main/UserFile.h"
#include "entry/KeyFilter.h"
#include "records/ui/Reports.h"
#include "support/FileHelpers.h"
#include "support/ui/KeyPress.h"
#include "support/ui/MessageBox.h"
#include "support/ui/Widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace mera {

formUser::formUser(UserSetupState& state, QWidget* parent)
    : QDialog(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("formUser"));
    setWindowTitle(QStringLiteral("Dialog Caption"));
    setModal(true);

    Label3 = named(new QLabel(QStringLiteral("Enter Your Name as Follows: Ie for Mark Ian Hart, Enter Hart MI."), this),
                   "Label3");
    Label3->setWordWrap(true);
    Label1 = named(new QLabel(QStringLiteral("Your Name*"), this), "Label1");
    txtName = named(new QLineEdit(this), "txtName");
    Label2 = named(new QLabel(QStringLiteral("Town or District"), this), "Label2");
    txtAddr = named(new QLineEdit(this), "txtAddr");
    Label6 = named(new QLabel(QStringLiteral("Grid Reference*"), this), "Label6");
    txtGrid = named(new QLineEdit(this), "txtGrid");
    lblGridInfo = named(new GridRefInfoLabel(txtGrid, this), "lblGridInfo");
    Label7 = named(new QLabel(QStringLiteral("* Required Fields"), this), "Label7");
    OKButton = named(new QPushButton(QStringLiteral("OK"), this), "OKButton");
    CancelButton = named(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton");
    Picture1 = named(new QLabel(this), "Picture1");
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(48, 48));
    OKButton->setDefault(true);
    // Screen readers name each box by its label.
    Label1->setBuddy(txtName);
    Label2->setBuddy(txtAddr);
    Label6->setBuddy(txtGrid);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Picture1, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(Label3, 0, 1, 1, 2);
    layout->addWidget(Label1, 1, 1);
    layout->addWidget(txtName, 1, 2);
    layout->addWidget(Label2, 2, 1);
    layout->addWidget(txtAddr, 2, 2);
    layout->addWidget(Label6, 3, 1);
    layout->addWidget(txtGrid, 3, 2);
    layout->addWidget(lblGridInfo, 4, 2);
    layout->addWidget(Label7, 5, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons, 6, 0, 1, 3);
    layout->setColumnStretch(2, 1);
    setMinimumWidth(420);

    for (QLineEdit* box : {txtName, txtAddr, txtGrid})
        connect(box, &QLineEdit::textChanged, this, [this] { m_state.Changed = true; });
    KeyRuleFilter::install(txtGrid,
                           [this](int keyAscii, qsizetype length) { return txtGrid_KeyPress(keyAscii, length); });
    connect(OKButton, &QPushButton::clicked, this, &formUser::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &formUser::CancelButton_Click);

    Form_Load();
}

void formUser::Form_Load()
{
    UserInfo user;
    if (FileOrFolderExists(userFilePath(app().DataPath), QString()) && ReadUserFile(app().DataPath, user)) {
        txtName->setText(user.UserName);
        txtAddr->setText(user.UserTown);
        txtGrid->setText(user.UserGridRef);
        m_state.Changed = false;
    }
}

bool formUser::SaveUserData()
{
    if (txtName->text().isEmpty()) {
        MsgBox(QStringLiteral("You Must Enter Your Name"), Buttons::Ok, kDataEntryError);
        return false;
    }
    if (txtAddr->text().isEmpty()) {
        MsgBox(QStringLiteral("You Must Enter Your District or Town"), Buttons::Ok, kDataEntryError);
        return false;
    }
    if (txtGrid->text().isEmpty()) {
        MsgBox(QStringLiteral("You Must Enter Your Grid Reference"), Buttons::Ok, kDataEntryError);
        return false;
    }
    // Every "My Garden" record takes this reference, and the record check would refuse each one.
    if (!reportGridRef(CheckGridRef(txtGrid->text()))) {
        MsgBox(QStringLiteral("Invalid Grid Reference"), Buttons::Ok, kDataEntryError);
        txtGrid->setFocus();
        txtGrid->selectAll();
        return false;
    }
    // The name names every month file, so it must be usable as a file name here and on the society's machines.
    const UserNameFault nameFault = userNameFault(txtName->text());
    switch (nameFault) {
    case UserNameFault::None:
        break;
    case UserNameFault::Character:
        MsgBox(QStringLiteral("Your Name is Used to Name Your Record Files") + kCrLf +
                   QStringLiteral("It Cannot Contain Any of These: \\ / : * ? \" < > |"),
               Buttons::Ok, kDataEntryError);
        break;
    case UserNameFault::Ends:
        MsgBox(QStringLiteral("Your Name is Used to Name Your Record Files") + kCrLf +
                   QStringLiteral("It Cannot Begin With a Full Stop, or End With a Space or a Full Stop"),
               Buttons::Ok, kDataEntryError);
        break;
    case UserNameFault::TooLong:
        MsgBox(QStringLiteral("Your Name is Used to Name Your Record Files") + kCrLf +
                   QStringLiteral("It is Too Long for a File Name; Please Enter it as Surname and Initials"),
               Buttons::Ok, kDataEntryError);
        break;
    }
    if (nameFault != UserNameFault::None) {
        txtName->setFocus();
        txtName->selectAll();
        return false;
    }
    m_state.AcceptedName = txtName->text();
    m_state.AcceptedTown = txtAddr->text();
    m_state.AcceptedGridRef = txtGrid->text();
    m_state.Accepted = true;
    done(QDialog::Accepted);
    return true;
}

void formUser::CancelButton_Click()
{
    if (txtName->text().isEmpty() || txtAddr->text().isEmpty() || txtGrid->text().isEmpty())
        m_state.Accepted = false;
    if (m_state.Accepted && m_state.Changed) {
        if (MsgBox(QStringLiteral("The Data Has Changed") + kCrLf + QStringLiteral("Do You Want to Save the Changes?"),
                   Buttons::YesNo, QStringLiteral("Dat Cahanged")) == Answer::Yes) {
            // A reference that cannot be saved keeps the window open for mending.
            if (!SaveUserData())
                return;
        } else {
            m_state.Accepted = false;
        }
    }
    if (isVisible())
        done(QDialog::Rejected);
}

void formUser::reject()
{
    CancelButton_Click();
}

// The grid reference key rule: the code to let through, a capital to type instead, or 0 to drop the key.
int formUser::txtGrid_KeyPress(int keyAscii, qsizetype length)
{
    return gridRefKey(keyAscii, length);
}

UserSetupResult runUserSetup(QWidget* parent, UserSetupState& state,
                             const std::function<void(const UserInfo&)>& onAccepted)
{
    for (;;) {
        {
            formUser window(state, parent);
            window.exec();
        }
        if (!state.Accepted) {
            const QString message = QStringLiteral("You MUST Enter Your Name") + kCrLf +
                                    QStringLiteral("Ok will Re-show the User Name Box") + kCrLf +
                                    QStringLiteral("Cancel Will Exit");
            if (MsgBox(message, Buttons::OkCancel, QStringLiteral("User Setup")) == Answer::Cancel)
                return UserSetupResult::ExitProgram;
            continue;
        }
        app().CurrentUser = UserInfo{state.AcceptedName, state.AcceptedTown, state.AcceptedGridRef};
        const UserInfo& user = app().CurrentUser;
        if (!user.UserName.isEmpty() && !user.UserTown.isEmpty() && !user.UserGridRef.isEmpty())
            break;
    }
    if (onAccepted)
        onAccepted(app().CurrentUser);
    saveUserFileAfterSetup(app().DataPath, app().CurrentUser, state.Changed);
    return UserSetupResult::Accepted;
}

UserFileWrite saveUserFileAfterSetup(const QString& dataPath, const UserInfo& user, bool changed)
{
    const QString path = userFilePath(dataPath);
    if (FileOrFolderExists(path, QString())) {
        if (!changed)
            return UserFileWrite::NotNeeded;
        if (MsgBox(QStringLiteral("User Data Exists. Are You Sure You Want to Overwrite It?"), Buttons::YesNo) !=
            Answer::Yes)
            return UserFileWrite::Declined;
    }
    return writeWithRetry(path, [&] { return writeUserFile(dataPath, user); }) ? UserFileWrite::Written
                                                                               : UserFileWrite::Failed;
}

} // namespace mera
