#pragma once

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QWidget;

namespace mera {
class UpDown;
}

namespace mera::test {

// The main window's controls, each found by its objectName as a user's script or a screen reader finds
// it; a name that is missing or of another kind stops the test at once.
struct MainControls {
    explicit MainControls(QWidget& window);

    QComboBox* cboMonth;
    QComboBox* cboYear;
    QPushButton* cmdChangeFile;
    QLabel* lblFileName;
    QLabel* Label3;
    QComboBox* cboSpecies;
    QLineEdit* txtLatin;
    QComboBox* cboSite;
    QLineEdit* txtGrid;
    QCheckBox* chkSpecies;
    QCheckBox* chkSite;
    QLineEdit* txtDate;
    QPushButton* cmdToday;
    QLineEdit* txtNum;
    UpDown* UpDown1;
    QLineEdit* txtComment;
    QPushButton* cmdAdd;
    QTableView* Grid1;
    QLineEdit* txtUser;
    QLabel* lblNum;
    QLabel* lblRare;
    QLabel* lblComment;
    QPushButton* cmdSave;
    QPushButton* cmdClear;
    QPushButton* cmdQuit;
    QMenu* mnuP;
    QAction* mnuDel;
    QAction* mnuCancel;
    QAction* mnuIncFont;
    QAction* mnuDecFont;
    QAction* mnuUndo;
};

} // namespace mera::test
