#include "gridref/ui/SiteMapWindow.h"

#include "gridref/GridRefSummary.h"
#include "gridref/ui/SquareMapWidget.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mera {

SiteMapWindow::SiteMapWindow(const QString& siteName, const QString& gridRef, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SiteMap"));
    setWindowTitle(QStringLiteral("Site Map"));
    setModal(true);

    lblSite = new QLabel(this);
    lblSite->setObjectName(QStringLiteral("lblSite"));
    lblSite->setTextFormat(Qt::PlainText);
    lblSite->setWordWrap(true);
    picMap = new SquareMapWidget(this);
    picMap->setObjectName(QStringLiteral("picMap"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("cmdClose"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSite);
    layout->addWidget(picMap, 1);
    layout->addWidget(buttons);

    const GridReference ref = GridReference::parse(gridRef);
    picMap->setMarked(ref);
    QStringList parts;
    if (!siteName.trimmed().isEmpty())
        parts << siteName.trimmed();
    if (!gridRef.isEmpty())
        parts << gridRef;
    const QString summary = gridRefSummary(gridRef);
    if (!summary.isEmpty())
        parts << summary;
    lblSite->setText(parts.isEmpty() ? QStringLiteral("No site chosen") : parts.join(QStringLiteral(" \u00b7 ")));
}

void SiteMapWindow::showSite(const QString& siteName, const QString& gridRef, QWidget* parent)
{
    SiteMapWindow window(siteName, gridRef, parent);
    window.exec();
}

} // namespace mera
