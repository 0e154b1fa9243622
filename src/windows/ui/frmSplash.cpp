#include "windows/ui/frmSplash.h"

#include "support/ui/MessageBox.h"
#include "support/Platform.h"
#include "support/Version.h"
#include "support/ui/DesktopIdentity.h"
#include "support/ui/Widgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace mera {

namespace {
QLabel* sizedLabel(const char* name, double pointScale, bool bold, QWidget* parent)
{
    auto* label = named(new QLabel(parent), name);
    QFont font = label->font();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * pointScale);
    font.setBold(bold);
    label->setFont(font);
    return label;
}
} // namespace

frmSplash::frmSplash(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(kAppTitle);
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    Frame1 = named(new QGroupBox(QStringLiteral("Cl;ick to Hide This or Press a Key"), this), "Frame1");
    outer->addWidget(Frame1);

    auto* row = new QHBoxLayout(Frame1);
    Picture1 = named(new QLabel(Frame1), "Picture1");
    Picture1->setPixmap(programIcon().pixmap(QSize(128, 128)));
    Picture1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    row->addWidget(Picture1);

    auto* texts = new QVBoxLayout;
    lblCompanyProduct = sizedLabel("lblCompanyProduct", 1.2, true, Frame1);
    lblCompanyProduct->setText(QStringLiteral("MERA"));
    lblProductName = sizedLabel("lblProductName", 2.0, true, Frame1);
    lblVersion = sizedLabel("lblVersion", 1.2, true, Frame1);
    lblPlatform = sizedLabel("lblPlatform", 1.0, false, Frame1);
    lblPlatform->setWordWrap(true);
    texts->addWidget(lblCompanyProduct);
    texts->addWidget(lblProductName);
    texts->addStretch(1);
    texts->addWidget(lblVersion);
    texts->addWidget(lblPlatform);
    row->addLayout(texts, 1);

    Form_Load();
}

void frmSplash::Form_Load()
{
    lblVersion->setText(QStringLiteral("Version ") + programVersion());
    lblProductName->setText(kAppTitle);
    // The platform the program is running on, not a fixed list of systems.
    lblPlatform->setText(QStringLiteral("Platform: ") + platformName());
}

void frmSplash::showAbout(QWidget* parent)
{
    frmSplash window(parent);
    window.exec();
}

void frmSplash::keyPressEvent(QKeyEvent* event)
{
    // A modifier alone is not yet a key.
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        QDialog::keyPressEvent(event);
        return;
    default:
        accept();
    }
}

// A click on the frame, on anything in it or around it: the labels and the frame pass clicks on to the window.
void frmSplash::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    accept();
}

} // namespace mera
