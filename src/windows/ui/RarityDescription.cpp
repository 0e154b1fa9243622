#include "windows/ui/RarityDescription.h"

#include "records/TextFile.h"
#include "records/ui/Reports.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mera {

QString RarityDescription::describe(QWidget* parent, const RarityReport& report, const QString& monthFilePath)
{
    RarityDescription window(parent, report, monthFilePath);
    window.exec();
    return window.m_saved;
}

RarityDescription::RarityDescription(QWidget* parent, const RarityReport& report, const QString& monthFilePath)
    : QDialog(parent)
    , m_report(report)
    , m_monthFilePath(monthFilePath)
{
    setObjectName(QStringLiteral("RarityDescription"));
    setWindowTitle(QStringLiteral("Describe a Rarity: ") + report.species);
    auto* layout = new QVBoxLayout(this);
    auto* facts = new QFormLayout;
    const auto fact = [&](const QString& label, const QString& value) {
        auto* shown = new QLabel(value, this);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        facts->addRow(label, shown);
    };
    fact(QStringLiteral("Species:"), report.species + QStringLiteral("  (") + report.latin + QLatin1Char(')'));
    fact(QStringLiteral("Date:"), report.date);
    fact(QStringLiteral("Site:"), report.site + QStringLiteral("  ") + report.gridRef);
    fact(QStringLiteral("Number:"), report.count);
    fact(QStringLiteral("Observer:"), report.observer);
    txtOthers = new QLineEdit(this);
    txtOthers->setObjectName(QStringLiteral("txtOthers"));
    txtConditions = new QLineEdit(this);
    txtConditions->setObjectName(QStringLiteral("txtConditions"));
    txtConditions->setToolTip(QStringLiteral("Light, distance, how long it was seen, binoculars or telescope"));
    facts->addRow(QStringLiteral("&Other observers:"), txtOthers);
    facts->addRow(QStringLiteral("Co&nditions and optics:"), txtConditions);
    layout->addLayout(facts);
    auto* label = new QLabel(QStringLiteral("&Description (size, shape, plumage, calls, behaviour):"), this);
    txtDescription = new QPlainTextEdit(this);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setTabChangesFocus(true);
    label->setBuddy(txtDescription);
    layout->addWidget(label);
    layout->addWidget(txtDescription, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* save = buttons->addButton(QStringLiteral("&Save and Copy"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("cmdSaveDescription"));
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancelDescription"));
    connect(buttons, &QDialogButtonBox::accepted, this, &RarityDescription::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    txtDescription->setFocus();
    resize(520, 420);
}

void RarityDescription::save()
{
    m_report.otherObservers = txtOthers->text();
    m_report.conditions = txtConditions->text();
    m_report.description = txtDescription->toPlainText();
    const QString text = m_report.text();
    const QString path = rarityReportPath(m_monthFilePath, m_report);
    QApplication::clipboard()->setText(text);
    if (!writeWithRetry(path, [&] { return WriteTextFile(text, path, true); }))
        return; // the window stays, with what was typed; the clipboard holds it too
    m_saved = path;
    accept();
}

} // namespace mera
