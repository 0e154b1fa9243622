#include "main/ui/QuickEntry.h"

#include "entry/QuickLine.h"
#include "entry/ui/SearchDropDown.h"
#include "refdb/SearchEntries.h"
#include "support/FileHelpers.h"
#include "support/ui/MessageBox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace mera {

namespace {
const QString kTitle = QStringLiteral("Quick Entry");
constexpr qsizetype kChoicesNamed = 10;

// The words of a faulty line, or empty when there is nothing to tell.
QString faultText(const QuickLine& line, const PickerSearch& species)
{
    const QString example = QStringLiteral("Type a Count and a Species Code or Name, e.g. 7 BT or 1 Red Kite");
    switch (line.fault) {
    case QuickLine::Fault::NoSpecies:
        return QStringLiteral("No Species Follows the Count") + kCrLf + example;
    case QuickLine::Fault::Unknown:
        return QStringLiteral("No Species Goes by \"") + line.speciesWords + QLatin1Char('"') + kCrLf + example;
    case QuickLine::Fault::Ambiguous: {
        QString text = QLatin1Char('"') + line.speciesWords + QStringLiteral("\" Could be Any of These Species:");
        for (qsizetype i = 0; i < line.choices.size() && i < kChoicesNamed; ++i)
            text += kCrLf + species.name(line.choices[i]);
        if (line.choices.size() > kChoicesNamed)
            text += kCrLf + QStringLiteral("and %1 More").arg(line.choices.size() - kChoicesNamed);
        return text + kCrLf + QStringLiteral("Type More of the Name, or its Code");
    }
    default:
        return {};
    }
}
} // namespace

QuickEntry::QuickEntry(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("QuickEntry"));
    txtQuick = new QLineEdit(this);
    txtQuick->setObjectName(QStringLiteral("txtQuick"));
    txtQuick->setToolTip(QStringLiteral("Type a count and a species code or name, then Enter: 7 BT, BT 7, "
                                        "2 GC singing, 1 Red Kite. The site and date are those above. "
                                        "Up brings back the lines typed before."));
    txtQuick->setAccessibleName(QStringLiteral("Quick entry"));
    auto* label = new QLabel(QStringLiteral("Quic&k Entry:"), this);
    label->setObjectName(QStringLiteral("lblQuick"));
    label->setBuddy(txtQuick);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label);
    row->addWidget(txtQuick, 1);
    txtQuick->installEventFilter(this);
}

void QuickEntry::attachPickers(QComboBox* species, QComboBox* site)
{
    SearchDropDown::install(species, &m_species);
    SearchDropDown::install(site, &m_sites);
}

void QuickEntry::useDatabase(RefDb& db)
{
    // A list that cannot be read is told by the pickers' own filling; the search then finds nothing.
    QList<SearchEntry> entries;
    speciesSearchEntries(db, entries);
    m_species.assign(entries);
    siteSearchEntries(db, entries);
    m_sites.assign(entries);
}

void QuickEntry::enter()
{
    const QString typed = txtQuick->text();
    const QuickLine line = parseQuickLine(typed, m_species);
    if (line.fault == QuickLine::Fault::Empty)
        return;
    if (line.fault != QuickLine::Fault::None) {
        MsgBox(faultText(line, m_species), Buttons::Ok, kTitle);
        txtQuick->setFocus();
        return;
    }
    const bool added = m_add && m_add(m_species.name(line.species), line.count, line.comment);
    txtQuick->setFocus();
    if (!added)
        return;
    if (m_history.isEmpty() || m_history.last() != typed)
        m_history.append(typed);
    m_recalled = m_history.size();
    txtQuick->clear();
}

void QuickEntry::recall(int step)
{
    const qsizetype to = qBound(qsizetype(0), m_recalled + step, m_history.size());
    if (to == m_recalled)
        return;
    m_recalled = to;
    txtQuick->setText(m_history.value(to));
}

bool QuickEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != txtQuick || event->type() != QEvent::KeyPress)
        return false;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enter();
        return true;
    case Qt::Key_Up:
        recall(-1);
        return true;
    case Qt::Key_Down:
        recall(1);
        return true;
    default:
        return false;
    }
}

} // namespace mera
