#include "refdb/ui/Dialog.h"

#include "gridref/GridRef.h"
#include "gridref/ui/GridRefInfoLabel.h"
#include "entry/KeyFilter.h"
#include "entry/TextCheck.h"
#include "records/ui/Reports.h"
#include "support/ui/KeyPress.h"
#include "support/ui/MessageBox.h"
#include "support/ui/Widgets.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace mera {

namespace {
constexpr int kInnerWidth = 6600;
constexpr int kDesignedInnerHeight = 2985;
// The heights set at load are the whole window's; a fixed dialog frame takes about this much of them.
constexpr int kFrameHeight = 405;
constexpr int kSiteHeight = 3400;
constexpr int kSpeciesHeight = 2700;

const QString kVernacularName = QStringLiteral("Vernacular Name");

} // namespace

QString properCase(const QString& text)
{
    QString result = text;
    bool wordStart = true;
    for (QChar& ch : result) {
        ch = wordStart ? ch.toUpper() : ch.toLower();
        const char16_t c = ch.unicode();
        wordStart = c == u' ' || c == 0 || (c >= 9 && c <= 13);
    }
    // The rarity mark stays in capitals, or the species would not be red once its records are reloaded.
    result.replace(QLatin1String("(r)"), QLatin1String("(R)"));
    return result;
}

Dialog::Dialog(const QString& DlgCap, QWidget* parent)
    : QDialog(parent)
    , DlgCap(DlgCap)
{
    setObjectName(QStringLiteral("Dialog"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(pixels(kInnerWidth), pixels(kDesignedInnerHeight));

    lbl[0] = named(new QLabel(this), "lbl(0)");
    Text1 = named(new QLineEdit(this), "Text1");
    lbl[1] = named(new QLabel(this), "lbl(1)");
    Text2 = named(new QLineEdit(this), "Text2");
    lblWarn = named(new QLabel(this), "lblWarn");
    lblGridInfo = named(new GridRefInfoLabel(Text2, this), "lblGridInfo");
    OKButton = named(new QPushButton(QStringLiteral("OK"), this), "OKButton");
    CancelButton = named(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton");

    auto* layout = new QGridLayout(this);
    layout->addWidget(lbl[0], 0, 0);
    layout->addWidget(Text1, 0, 1);
    layout->addWidget(OKButton, 0, 2);
    layout->addWidget(lbl[1], 1, 0);
    layout->addWidget(Text2, 1, 1);
    layout->addWidget(CancelButton, 1, 2);
    layout->addWidget(lblGridInfo, 2, 1, 1, 2);
    layout->addWidget(lblWarn, 3, 0, 1, 3);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(1, 1);

    lbl[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblWarn->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblWarn->setWordWrap(true);
    // Enter takes OK and Escape Cancel, from either box.
    OKButton->setDefault(true);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, OKButton);
    setTabOrder(OKButton, CancelButton);

    KeyRuleFilter::install(
        Text1, [this](int keyAscii, qsizetype) { return Text1_KeyPress(keyAscii); }, RefusedKey::beep);
    KeyRuleFilter::install(Text2, [this](int keyAscii, qsizetype length) { return Text2_KeyPress(keyAscii, length); });
    connect(OKButton, &QPushButton::clicked, this, &Dialog::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &Dialog::CancelButton_Click);
}

DialogResult Dialog::ask(const QString& DlgCap, QWidget* parent)
{
    Dialog dialog(DlgCap, parent);
    dialog.exec();
    return dialog.result();
}

void Dialog::setVisible(bool visible)
{
    // Loaded each time it is shown, before it is on the screen with its final size.
    if (visible && !isVisible())
        Form_Load();
    QDialog::setVisible(visible);
}

void Dialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Text1->setFocus();
}

void Dialog::Form_Load()
{
    m_result = {};
    Text1->clear();
    Text2->clear();

    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen)
        centreIn(this, screen->geometry());
    setWindowTitle(DlgCap);
    const QString advice = QStringLiteral("When Entering Grid References, only the Prefix Pairs 'SK', 'SP' and 'TF' "
                                          "are permitted. All other Grid Letter pairs are NOT in Wexmoor and Dunby") +
                           QStringLiteral(" The Numerical Part of the Grid Reference must be 4 or 6 numbers only");
    if (DlgCap == kAddNewSite) {
        lbl[0]->setText(QStringLiteral("Site Name"));
        lbl[1]->setVisible(true);
        Text2->setVisible(true);
        lbl[1]->setText(QStringLiteral("Grid Ref."));
        DlgMode = 1;
        lblWarn->setText(advice);
        lblWarn->setVisible(true);
        lblGridInfo->setVisible(true);
        setFixedHeight(pixels(kSiteHeight - kFrameHeight));
    } else if (DlgCap == kAddNewSpecies) {
        lbl[0]->setText(kVernacularName);
        lbl[1]->setVisible(true);
        Text2->setVisible(true);
        lblWarn->clear();
        lblWarn->setVisible(false);
        lblGridInfo->setVisible(false);
        lbl[1]->setText(QStringLiteral("Latin Name"));
        DlgMode = 2;
        setFixedHeight(pixels(kSpeciesHeight - kFrameHeight));
    }
}

void Dialog::keyPressEvent(QKeyEvent* event)
{
    // Escape is the Cancel button (the close box is not: it leaves the caller's Cancel mark as it was).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        CancelButton_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

int Dialog::Text1_KeyPress(int keyAscii)
{
    return FilterKey(keyAscii, 10);
}

int Dialog::Text2_KeyPress(int keyAscii, qsizetype length)
{
    if (DlgMode == 1)
        return gridRefKey(keyAscii, length);
    if (DlgMode == 2)
        return (keyAscii == kKeyBackspace || keyAscii == ' ' || isKeyLetter(keyAscii)) ? keyAscii : 0;
    return keyAscii;
}

void Dialog::OKButton_Click()
{
    if (Text1->text().isEmpty() || Text2->text().isEmpty()) {
        MsgBox(QStringLiteral("Both Fields Must be Filled In"), Buttons::Ok, kDataEntryError);
        return;
    }
    if (!CheckText(Text1->text())) {
        MsgBox(QStringLiteral("Invalid Text"), Buttons::Ok, kDataEntryError);
        return;
    }
    m_result.Field1 = lbl[0]->text() == kVernacularName ? properCase(Text1->text()) : Text1->text();
    if (lbl[1]->text() == QLatin1String("Latin Name") && !CheckText(Text2->text())) {
        MsgBox(QStringLiteral("Invalid Text"), Buttons::Ok, kDataEntryError);
        Text2->clear();
        return;
    }
    if (lbl[1]->text() == QLatin1String("Grid Ref.") && !reportGridRef(CheckGridRef(Text2->text()))) {
        MsgBox(QStringLiteral("Invalid Grid Reference"), Buttons::Ok, kDataEntryError);
        Text2->clear();
        return;
    }
    m_result.Field2 = Text2->text();
    m_result.closed = DialogResult::Closed::byOk;
    accept();
}

void Dialog::CancelButton_Click()
{
    m_result.closed = DialogResult::Closed::byCancel;
    reject();
}

} // namespace mera
