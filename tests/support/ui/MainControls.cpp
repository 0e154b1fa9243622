#include "support/ui/MainControls.h"

#include "main/ui/UpDown.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace mera::test {

namespace {

template <typename T> T* find(QWidget& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("the main window has no %s named %s", T::staticMetaObject.className(), name);
    return found;
}

} // namespace

MainControls::MainControls(QWidget& window)
    : cboMonth(find<QComboBox>(window, "cboMonth"))
    , cboYear(find<QComboBox>(window, "cboYear"))
    , cmdChangeFile(find<QPushButton>(window, "cmdChangeFile"))
    , lblFileName(find<QLabel>(window, "lblFileName"))
    , Label3(find<QLabel>(window, "Label3"))
    , cboSpecies(find<QComboBox>(window, "cboSpecies"))
    , txtLatin(find<QLineEdit>(window, "txtLatin"))
    , cboSite(find<QComboBox>(window, "cboSite"))
    , txtGrid(find<QLineEdit>(window, "txtGrid"))
    , chkSpecies(find<QCheckBox>(window, "chkSpecies"))
    , chkSite(find<QCheckBox>(window, "chkSite"))
    , txtDate(find<QLineEdit>(window, "txtDate"))
    , cmdToday(find<QPushButton>(window, "cmdToday"))
    , txtNum(find<QLineEdit>(window, "txtNum"))
    , UpDown1(find<UpDown>(window, "UpDown1"))
    , txtComment(find<QLineEdit>(window, "txtComment"))
    , cmdAdd(find<QPushButton>(window, "cmdAdd"))
    , Grid1(find<QTableView>(window, "Grid1"))
    , txtUser(find<QLineEdit>(window, "txtUser"))
    , lblNum(find<QLabel>(window, "lblNum"))
    , lblRare(find<QLabel>(window, "lblRare"))
    , lblComment(find<QLabel>(window, "lblComment"))
    , cmdSave(find<QPushButton>(window, "cmdSave"))
    , cmdClear(find<QPushButton>(window, "cmdClear"))
    , cmdQuit(find<QPushButton>(window, "cmdQuit"))
    , mnuP(find<QMenu>(window, "mnuP"))
    , mnuDel(find<QAction>(window, "mnuDel"))
    , mnuCancel(find<QAction>(window, "mnuCancel"))
    , mnuIncFont(find<QAction>(window, "mnuIncFont"))
    , mnuDecFont(find<QAction>(window, "mnuDecFont"))
    , mnuUndo(find<QAction>(window, "mnuUndo"))
{}

} // namespace mera::test
