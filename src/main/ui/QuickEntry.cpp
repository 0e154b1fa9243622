#include "main/ui/QuickEntry.h"

#include "entry/QuickLine.h"
#include "entry/ui/SearchDropDown.h"
#include "entry/DateCheck.h"
#include "records/RecordStore.h"
#include "library/NewSpeciesIndex.h"
#include "library/RecordLibrary.h"
#include "library/SpeciesOrder.h"
#include "refdb/SearchEntries.h"
#include "support/Clock.h"
#include "support/FileHelpers.h"
#include "support/ui/MessageBox.h"
#include "windows/ui/RarityDescription.h"

#include <QComboBox>
#include <algorithm>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QFileInfo>
#include <QTimer>

namespace mera {

namespace {
const QString kQuickEntryTitle = QStringLiteral("Quick Entry");
constexpr qsizetype kChoicesNamed = 10;
constexpr int kLocalRecordsRead = 20000;

// The words of a faulty line, or empty when there is nothing to tell.
QString faultText(const QuickLine& line, const PickerSearch& species)
{
    const QString example = QStringLiteral("Type a Count and a Species Code or Name, e.g. 7 BT or 1 Red Kite");
    switch (line.fault) {
    case QuickLine::Fault::NoSpecies:
        return QStringLiteral("No Species Follows the Count") + kCrLf + example;
    case QuickLine::Fault::BadCount:
        return QStringLiteral("The Count \"") + line.count +
               QStringLiteral("\" Must be a Whole Number in the Figures 0 to 9") + kCrLf + example;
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
// What a species added brings to the lists, for the note; empty when nothing.
QString newsWords(NewSpeciesIndex::News news, const QString& date)
{
    switch (news) {
    case NewSpeciesIndex::News::NewForLife:
        return QStringLiteral("New for Your Life List");
    case NewSpeciesIndex::News::NewForYear:
        return QStringLiteral("New for ") + date.section(QLatin1Char('/'), 2, 2);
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
    // Says what the last record brought; a rarity's description is offered here, never forced.
    lblQuickNote = new QLabel(this);
    lblQuickNote->setObjectName(QStringLiteral("lblQuickNote"));
    lblQuickNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblQuickNote->setAccessibleName(QStringLiteral("Last Record Added"));
    cmdDescribe = new QPushButton(QStringLiteral("&Describe Rarity..."), this);
    cmdDescribe->setObjectName(QStringLiteral("cmdDescribe"));
    cmdDescribe->setToolTip(QStringLiteral("Write a description of the rarity just added for the society's "
                                           "report form: saved beside the month file and copied"));
    cmdDescribe->setAutoDefault(false);
    cmdDescribe->hide();
    connect(cmdDescribe, &QPushButton::clicked, this, &QuickEntry::describeRarity);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label);
    row->addWidget(txtQuick, 1);
    row->addWidget(lblQuickNote, 1);
    row->addWidget(cmdDescribe);
    txtQuick->installEventFilter(this);
}

void QuickEntry::attachPickers(QComboBox* species, QComboBox* site)
{
    SearchDropDown::install(species, &m_species)->setBeforeSearch([this] { preferLocal(); });
    SearchDropDown::install(site, &m_sites)->setBeforeSearch([this] {
        readSearch(m_sites, m_sitesStale, siteSearchEntries);
    });
    m_site = site;
    connect(site, &QComboBox::currentTextChanged, this, [this] { m_preferStale = true; });
}

void QuickEntry::setRecords(const RecordStore* records)
{
    m_records = records;
    delete m_news;
    m_news = records ? new NewSpeciesIndex(*records, this) : nullptr;
    m_orderStale = true;
    m_notedRow = -1;
    if (records)
        followRecords();
}

std::shared_ptr<RecordLibrary> QuickEntry::monthFiles(const QString& dataPath)
{
    if (!m_news || m_dataPath.isEmpty() || m_dataPath != dataPath)
        return nullptr;
    return m_news->library();
}

void QuickEntry::setGridFile(std::function<QString()> gridFile)
{
    if (m_news)
        m_news->setGridFile(std::move(gridFile));
}

void QuickEntry::followRecords()
{
    connect(m_records, &RecordStore::recordsAboutToBeRemoved, this, [this](int first, int last) {
        if (m_notedRow < first)
            return;
        if (m_notedRow <= last)
            clearNote(); // taken back, or deleted
        else
            m_notedRow -= last - first + 1;
    });
    connect(m_records, &RecordStore::recordsInserted, this, [this](int first, int last) {
        if (m_notedRow >= first)
            m_notedRow += last - first + 1;
    });
    // Cleared or replaced: what the note says of the last Add stays true.
    connect(m_records, &RecordStore::wasReset, this, [this] { m_notedRow = -1; });
}

void QuickEntry::clearNote()
{
    m_notedRow = -1;
    lblQuickNote->clear();
    cmdDescribe->hide();
}

void QuickEntry::restoreRemembered(const QString& dataPath, QLineEdit* date, int month, int year)
{
    if (!m_dataPath.isEmpty())
        return; // once a run
    m_dataPath = dataPath;
    if (m_news) {
        m_news->setFolder(dataPath);
        // Years of month files take a moment to read: done once the start is over, rather than at the
        // first Add.
        QTimer::singleShot(0, m_news, &NewSpeciesIndex::load);
    }
    m_memory.load(dataPath);
    if (m_site && m_site->currentText().isEmpty() && !m_memory.site.isEmpty())
        m_site->setCurrentText(m_memory.site);
    // The start puts today's date in the box: the remembered one replaces it, if still in the month in use.
    const QDate remembered = parseRecordDate(m_memory.date);
    const QDate shown = parseRecordDate(date->text());
    if (remembered.isValid() && remembered.month() == month && remembered.year() == year &&
        (date->text().isEmpty() || shown == Clock::today()))
        date->setText(formatRecordDate(remembered));
    m_preferStale = true;
}

void QuickEntry::recordAdded(const QString& species, const QString& site, const QString& date,
                             const QStringList& record, bool rare)
{
    const QString recordDate = record.value(int(RecordField::Date));
    readSpeciesOrder();
    const QString news =
        m_news ? newsWords(m_news->newsOfAdded(record.value(int(RecordField::Vernacular)), recordDate), recordDate)
               : QString();
    if (rare) {
        m_rarity = RarityReport::fromRecord(record);
        lblQuickNote->setText(QStringLiteral("A Rarity") + (news.isEmpty() ? QString() : QStringLiteral(", ") + news) +
                              QStringLiteral(": ") + m_rarity.species);
        cmdDescribe->show();
    } else {
        lblQuickNote->setText(news.isEmpty() ? QString() : news + QStringLiteral(": ") + species.trimmed());
        cmdDescribe->hide();
    }
    m_notedRow = m_records ? m_records->count() - 1 : -1;
    m_memory.noteAdded(species, site, date);
    // Only a convenience: a file that cannot be written costs the memory, never the record.
    if (!m_dataPath.isEmpty())
        m_memory.save(m_dataPath);
    m_preferStale = true;
}

void QuickEntry::describeRarity()
{
    const QString saved = RarityDescription::describe(window(), m_rarity, m_monthFile ? m_monthFile() : QString());
    if (saved.isEmpty())
        return;
    lblQuickNote->setText(QStringLiteral("Description Saved and Copied: ") + QFileInfo(saved).fileName());
    cmdDescribe->hide();
}

void QuickEntry::preferLocal()
{
    if (readSearch(m_species, m_speciesStale, speciesSearchEntries))
        m_preferStale = true;
    if (!m_preferStale)
        return;
    m_preferStale = false;
    QHash<QString, qsizetype> indexOf;
    for (qsizetype i = 0; i < m_species.size(); ++i)
        indexOf.insert(m_species.name(i).toCaseFolded(), i);
    QList<qsizetype> preferred;
    const auto prefer = [&](QString name) {
        if (name.endsWith(QLatin1String("**")))
            name.chop(2);
        const auto found = indexOf.constFind(name.toCaseFolded());
        if (found != indexOf.cend())
            preferred.append(found.value());
    };
    const QString site = m_site ? m_site->currentText().trimmed() : QString();
    if (m_records && !site.isEmpty()) {
        // The latest records are enough to know the site's birds, and keep a large file's cost bounded.
        const int oldest = std::max(0, m_records->count() - kLocalRecordsRead);
        for (int row = m_records->count() - 1; row >= oldest; --row) {
            QString recordSite = m_records->field(row, RecordField::Site);
            if (recordSite.endsWith(QLatin1String("**")))
                recordSite.chop(2);
            if (recordSite.compare(site, Qt::CaseInsensitive) == 0)
                prefer(m_records->field(row, RecordField::Vernacular));
        }
    }
    for (const QString& name : std::as_const(m_memory.recentSpecies))
        prefer(name);
    m_species.setPreferred(preferred);
}

void QuickEntry::listsChanged()
{
    m_speciesStale = true;
    m_sitesStale = true;
    m_orderStale = true;
}

bool QuickEntry::readSearch(PickerSearch& search, bool& stale, bool (*entriesOf)(RefDb&, QList<SearchEntry>&))
{
    RefDb* db = database();
    if (!stale || !db)
        return false;
    // A list that cannot be read is told by the pickers' own filling; its search then finds nothing.
    QList<SearchEntry> entries;
    entriesOf(*db, entries);
    search.assign(entries);
    stale = false;
    return true;
}

void QuickEntry::readSpeciesOrder()
{
    RefDb* db = database();
    if (!m_orderStale || !db || !m_news)
        return;
    // The verified species, which alone count on the lists, as in My Records.
    m_news->setSpeciesOrder(referenceSpeciesOrder(*db));
    m_orderStale = false;
}

void QuickEntry::enter()
{
    const QString typed = txtQuick->text();
    preferLocal();
    const QuickLine line = parseQuickLine(typed, m_species);
    if (line.fault == QuickLine::Fault::Empty)
        return;
    if (line.fault != QuickLine::Fault::None) {
        MsgBox(faultText(line, m_species), Buttons::Ok, kQuickEntryTitle);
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
    // Emptied with its undo history: Ctrl+Z now takes back the Add, not the emptying.
    txtQuick->setText(QString());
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
    if (watched != txtQuick)
        return false;
    // Ctrl+Z takes back the last Add, as in the entry area, unless the line has typing of its own to undo.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo))
        return !txtQuick->isUndoAvailable();
    if (event->type() != QEvent::KeyPress)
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
