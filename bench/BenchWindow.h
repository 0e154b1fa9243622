#pragma once

// The real main window as the whole-action benchmarks drive it.
#include "main/ui/formData.h"
#include "records/RecordStore.h"
#include "support/ui/MainControls.h"
#include "support/ui/ScriptedMessages.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

namespace mera::bench {

// What the window does after an action: painting, queued work.
inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The entry area filled in and Add pressed: record n, not yet in the set.
inline void addRecord(formData& w, test::MainControls& ui, const test::ScriptedMessages& boxes, int n)
{
    ui.cboSpecies->setEditText(QStringLiteral("Robin"));
    ui.cboSite->setEditText(QStringLiteral("Bradgate Park"));
    ui.txtGrid->setText(QStringLiteral("SK5310"));
    ui.txtLatin->setText(QStringLiteral("Erithacus rubecula"));
    ui.txtDate->setText(QStringLiteral("05/03/2012"));
    ui.txtNum->setText(QStringLiteral("2"));
    ui.txtComment->setText(QStringLiteral("by the gate, visit ") + QString::number(n));
    const int before = w.Grid2().count();
    w.cmdAdd_Click();
    if (w.Grid2().count() != before + 1)
        qFatal("the record was not added: %s", qPrintable(boxes.texts().join(" / ")));
}

} // namespace mera::bench
