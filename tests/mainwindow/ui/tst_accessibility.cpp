#include "support/ui/DesktopIdentity.h"
#include "main/ui/formUser.h"
#include "mainwindow/ui/StartedWindow.h"
#include "support/ui/ModalDriver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

using namespace mera;

namespace {
// What a screen reader says for the field: the label tied to it, else its own name. (On Linux a list
// box's name is its current text; its label comes as a relation.)
QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (!face)
        return {};
    for (const auto& [label, relation] : face->relations(QAccessible::Label))
        if (label->role() == QAccessible::StaticText)
            return label->text(QAccessible::Name);
    return face->text(QAccessible::Name);
}

// Every control a user can reach, leaving out the inner parts of lists, grids and the menu bar.
QList<QWidget*> controls(QWidget* window)
{
    QList<QWidget*> found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractItemView*>(w);
        bool inner = false;
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            inner = inner || qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractItemView*>(p) ||
                    qobject_cast<QMenuBar*>(p);
        if (control && !inner && w->isVisibleTo(window))
            found.append(w);
    }
    return found;
}
} // namespace

class tst_accessibility : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fieldsNamedByTheirLabels_data();
    void fieldsNamedByTheirLabels();
    void everyControlHasAName();
    void everyWindowHasTheProgramIcon();
};

void tst_accessibility::fieldsNamedByTheirLabels_data()
{
    QTest::addColumn<bool>("mainWindow");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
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
        QVERIFY(found.size() > 3);
        for (QWidget* w : found) {
            const QString name = accessibleName(w);
            // A field with no name of its own would be read out as its frame's title.
            const auto* frame = qobject_cast<QGroupBox*>(w->parentWidget());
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
    for (const int size : {16, 32, 48, 256})
        QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
    QVERIFY(!icon.pixmap(48).isNull());

    setDesktopIdentity();
    test::StartedWindow started;
    UserSetupState state;
    formUser user(state);
    QCOMPARE(started.w.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    QCOMPARE(user.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    QVERIFY(!user.windowIcon().pixmap(32).isNull());
}

QTEST_MAIN(tst_accessibility)
#include "tst_accessibility.moc"
