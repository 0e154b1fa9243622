/*
 * Checks that the main window and the user window read well to a screen reader: each field is
 * named by its label, each reachable control has a name that is neither its value nor its frame's
 * title, and each window carries the program icon. accessibleName() reads what Qt's accessibility
 * layer announces for one widget. controls() gathers reachable widgets from the widget tree.
 * checkNames() walks the accessibility tree itself and collects every offending control in a list,
 * so one failure reports them all. Each test builds its own StartedWindow, so the windows are made
 * after the data folder and user file exist.
 */
#include "support/ui/DesktopIdentity.h"
#include "main/ui/formUser.h"
#include "mainwindow/ui/StartedWindow.h"
#include "support/ui/ModalDriver.h"
#include "datepicker/ui/formCal.h"
#include "windows/ui/formAbb.h"
#include "windows/ui/formView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QTest>

#include <memory>

using namespace mera;

namespace {
// What a screen reader says for the field: the label tied to it, else its own name. (On Linux a list
// box's name is its current text; its label comes as a relation.)
QString accessibleName(QWidget* widget)
{
    // A widget with no accessible interface gives an empty name, which the callers' checks then
    // reject.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (!face)
        return {};
    // The first label relation that is static text wins; a related object of another role is
    // passed over, and with none the interface's own name is used.
    for (const auto& [label, relation] : face->relations(QAccessible::Label))
        if (label->role() == QAccessible::StaticText)
            return label->text(QAccessible::Name);
    return face->text(QAccessible::Name);
}

// Every control a user can reach, leaving out the inner parts of lists, grids and the menu bar.
QList<QWidget*> controls(QWidget* window)
{
    QList<QWidget*> found;
    // findChildren searches every level, so nested widgets all turn up; the parent walk below
    // sorts out which of them a user reaches directly.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractItemView*>(w);
        bool inner = false;
        // Walks up to, but not including, the window. A line edit inside a combo box or an editor
        // inside a grid counts as inner, since its container is the control announced to the user.
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            inner = inner || qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractItemView*>(p) ||
                    qobject_cast<QMenuBar*>(p);
        // isVisibleTo(window) keeps widgets that would show with the window even before it is on
        // screen, and drops ones hidden in their own right.
        if (control && !inner && w->isVisibleTo(window))
            found.append(w);
    }
    return found;
}
// Walks the accessibility tree below a window as a screen reader does, and lists every focusable control
// whose name is empty, is its own value, or is only the title of the frame it sits in. The insides of
// lists, grids, menus and pickers are their own business.
void checkNames(QAccessibleInterface* face, const QStringList& frameTitles, QStringList& faults)
{
    // Depth first, child by child; faults only grows, so the caller reads the whole list once at
    // the end.
    for (int i = 0; i < face->childCount(); ++i) {
        QAccessibleInterface* child = face->child(i);
        if (!child)
            continue;
        const QAccessible::Role role = child->role();
        const QString name = child->text(QAccessible::Name);
        const QString value = child->text(QAccessible::Value);
        // Grouping children (frames) are not judged as controls, but they are still descended into
        // below, so the fields inside them are checked.
        if (child->state().focusable && role != QAccessible::Grouping) {
            const QString where = (child->object() ? child->object()->objectName() : QString()) + QStringLiteral(": '") +
                                  name + QStringLiteral("' value '") + value + QLatin1Char('\'');
            // A grid's or a list's value is its name (their contents are their items).
            const bool ownValue = role != QAccessible::Table && role != QAccessible::List && !value.isEmpty();
            // Example: a box showing 'March' whose name is also 'March' is listed. A grid whose
            // name equals its value passes, because ownValue is false for tables and lists.
            if (name.isEmpty() || (ownValue && name == value) || frameTitles.contains(name))
                faults << where;
        }
        // Combo boxes are judged themselves but not entered, as their popup list and line edit
        // belong to them.
        const bool inner = role == QAccessible::Table || role == QAccessible::List || role == QAccessible::Tree ||
                           role == QAccessible::MenuBar || role == QAccessible::PopupMenu ||
                           role == QAccessible::ComboBox;
        if (!inner)
            checkNames(child, frameTitles, faults);
    }
}
} // namespace

class tst_accessibility : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fieldsNamedByTheirLabels_data();
    void fieldsNamedByTheirLabels();
    void everyControlHasAName();
    void everyWindowHasTheProgramIcon();
    void treeNamesEveryFocusableControl_data();
    void treeNamesEveryFocusableControl();
};

void tst_accessibility::fieldsNamedByTheirLabels_data()
{
    QTest::addColumn<bool>("mainWindow");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    // Main-window fields by object name, with the label text each should be announced by. The
    // user-window rows keep the asterisk of their labels, because the name is the label's text as
    // shown.
    const QList<std::pair<const char*, const char*>> main = {
        {"cboMonth", "Month"},           {"cboYear", "Year"},     {"cboSpecies", "Vernacular Name"},
        {"txtLatin", "Latin Name"},      {"cboSite", "Location"}, {"txtGrid", "Grid Reference"},
        {"txtDate", "Date of Sighting"}, {"txtNum", "Number"},    {"txtComment", "Comments"},
    };
    for (const auto& [control, name] : main)
        QTest::newRow(control) << true << QString::fromLatin1(control) << QString::fromLatin1(name);
    QTest::newRow("user txtName") << false << QStringLiteral("txtName") << QStringLiteral("Your Name*");
    QTest::newRow("user txtAddr") << false << QStringLiteral("txtAddr") << QStringLiteral("Town or District");
    QTest::newRow("user txtGrid") << false << QStringLiteral("txtGrid") << QStringLiteral("Grid Reference*");
}

void tst_accessibility::fieldsNamedByTheirLabels()
{
    QFETCH(bool, mainWindow);
    QFETCH(QString, control);
    QFETCH(QString, name);
    test::StartedWindow started;
    UserSetupState state;
    formUser user(state);
    // Both windows are built in every row; the row's flag picks which one to search for the
    // control.
    QWidget* window = mainWindow ? static_cast<QWidget*>(&started.w) : &user;
    QWidget* widget = test::child<QWidget>(window, control.toLatin1().constData());
    QCOMPARE(accessibleName(widget), name);
}

void tst_accessibility::everyControlHasAName()
{
    test::StartedWindow started;
    UserSetupState state;
    formUser user(state);
    for (QWidget* window : {static_cast<QWidget*>(&started.w), static_cast<QWidget*>(&user)}) {
        const QList<QWidget*> found = controls(window);
        // More than three guards against an empty search letting the loop pass without checking
        // anything.
        QVERIFY(found.size() > 3);
        for (QWidget* w : found) {
            const QString name = accessibleName(w);
            // A field with no name of its own would be read out as its frame's title.
            const auto* frame = qobject_cast<QGroupBox*>(w->parentWidget());
            // The message joins window, object name, class and announced name, so a failing
            // control can be found at once.
            QVERIFY2(!name.isEmpty() && !(frame && name == frame->title()),
                     qPrintable(window->objectName() + QLatin1Char('/') + w->objectName() + QLatin1Char('/') +
                                QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(": '") + name +
                                QLatin1Char('\'')));
        }
    }
}

void tst_accessibility::everyWindowHasTheProgramIcon()
{
    const QIcon icon = programIcon();
    // Each size as the PNG file rendered for it shows it.
    QCOMPARE(icon.availableSizes().size(), 6);
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
        const QImage drawn(QStringLiteral(MERA_ICON_DIR "/mera-recorder-%1.png").arg(size));
        QVERIFY(!drawn.isNull());
        // Both sides go through a QPixmap before comparing, so the same conversion applies to each
        // and the comparison is of pixels at that size.
        QCOMPARE(icon.pixmap(size).toImage(), QPixmap::fromImage(drawn).toImage());
    }

    // Run before the windows are made, so they are built after whatever it sets up.
    setDesktopIdentity();
    test::StartedWindow started;
    UserSetupState state;
    formUser user(state);
    // Equal cache keys mean the window icon shares the application icon's data rather than merely
    // looking alike.
    QCOMPARE(started.w.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    QCOMPARE(user.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    // Guards against both icons matching by being equally empty.
    QVERIFY(!user.windowIcon().pixmap(32).isNull());
}

void tst_accessibility::treeNamesEveryFocusableControl_data()
{
    QTest::addColumn<QString>("window");
    for (const char* window : {"formData", "formView", "formCal", "formAbb", "formUser"})
        QTest::newRow(window) << QString::fromLatin1(window);
}

void tst_accessibility::treeNamesEveryFocusableControl()
{
    QFETCH(QString, window);
    test::StartedWindow started;
    UserSetupState state;
    std::unique_ptr<QWidget> own;
    QWidget* shown = &started.w;
    // The dialogs get the main window as parent, and formUser is made on its own. For the formData
    // row no window is made and the main window itself is checked.
    if (window == QStringLiteral("formView"))
        own = std::make_unique<formView>(app().DataPath, &started.w);
    else if (window == QStringLiteral("formCal"))
        own = std::make_unique<formCal>(2, QStringLiteral("March"), QStringLiteral("2012"), &started.w);
    else if (window == QStringLiteral("formAbb"))
        own = std::make_unique<formAbb>(&started.w);
    else if (window == QStringLiteral("formUser"))
        own = std::make_unique<formUser>(state);
    if (own)
        shown = own.get();
    // Shown and exposed before the tree is queried, so the window is checked as a user meets it.
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));

    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(shown);
    QVERIFY(face);
    QVERIFY2(face->role() == QAccessible::Window || face->role() == QAccessible::Dialog,
             qPrintable(QString::number(face->role())));
    QVERIFY(!face->text(QAccessible::Name).isEmpty());
    // Frame titles come from the widget tree, because checkNames sees only accessible names and
    // must be told which of them are captions.
    QStringList frameTitles;
    for (const QGroupBox* frame : shown->findChildren<QGroupBox*>())
        frameTitles << frame->title();
    QStringList faults;
    checkNames(face, frameTitles, faults);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // Hidden stores too are never announced by a design caption.
    for (const QAbstractButton* box : shown->findChildren<QAbstractButton*>())
        QVERIFY2(QAccessible::queryAccessibleInterface(const_cast<QAbstractButton*>(box))->text(QAccessible::Name) !=
                     QStringLiteral("Check1"),
                 qPrintable(box->objectName()));
}

// QTEST_MAIN makes the QApplication these widgets need, then runs each slot in turn.
QTEST_MAIN(tst_accessibility)
#include "tst_accessibility.moc"
