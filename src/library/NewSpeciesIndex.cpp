#include "library/NewSpeciesIndex.h"

#include "library/RecordLibrary.h"
#include "records/Cp1252.h"
#include "records/RecordStore.h"

#include <QDate>
#include <QDir>
#include <QThread>

namespace mera {

namespace {
bool sameFile(const QString& a, const QString& b)
{
    return !a.isEmpty() && !b.isEmpty() &&
           QDir::cleanPath(QDir(a).absolutePath())
                   .compare(QDir::cleanPath(QDir(b).absolutePath()), Qt::CaseInsensitive) == 0;
}
} // namespace

NewSpeciesIndex::NewSpeciesIndex(const RecordStore& grid, QObject* parent)
    : QObject(parent)
    , m_grid(grid)
{
    // Until a reset the grid's counts follow each change; a reset (a load, a clear, a save) counts it again
    // when next asked.
    connect(&grid, &RecordStore::recordsInserted, this, [this](int first, int last) { countGridRows(first, last, 1); });
    connect(&grid, &RecordStore::recordsAboutToBeRemoved, this,
            [this](int first, int last) { countGridRows(first, last, -1); });
    connect(&grid, &RecordStore::fieldAboutToChange, this, [this](int row, int col) {
        if (col == int(RecordField::Vernacular) || col == int(RecordField::Date))
            countGridRows(row, row, -1);
    });
    connect(&grid, &RecordStore::fieldChanged, this, [this](int row, int col) {
        if (col == int(RecordField::Vernacular) || col == int(RecordField::Date))
            countGridRows(row, row, 1);
    });
    connect(&grid, &RecordStore::wasReset, this, [this] {
        m_gridStale = true;
        // The grid moves on (a clear, a load, another month): files saved or brought in since are read now.
        if (m_library)
            m_library->refresh(); // changed() marks the counts stale
    });
}

NewSpeciesIndex::~NewSpeciesIndex()
{
    if (m_reading.valid())
        m_reading.get(); // the reading ends before the index does
}

void NewSpeciesIndex::setSpeciesOrder(const QStringList& names)
{
    QSet<QByteArray> listed;
    listed.reserve(names.size());
    for (const QString& name : names)
        listed.insert(RecordLibrary::speciesKey(toCp1252(name)));
    if (listed == m_listed)
        return;
    m_listed = std::move(listed);
    forgetCounts();
}

void NewSpeciesIndex::setFolder(const QString& folder)
{
    if (folder == m_folder)
        return;
    if (m_reading.valid())
        m_reading.get(); // another folder's, no longer wanted
    m_folder = folder;
    m_library.reset();
    m_filesStale = true;
}

void NewSpeciesIndex::load()
{
    if (m_library || m_reading.valid() || m_folder.isEmpty())
        return;
    QThread* const home = thread();
    m_reading = std::async(std::launch::async, [folder = m_folder, home] {
        auto library = std::make_shared<RecordLibrary>();
        library->load(folder);
        library->moveToThread(home); // made here, it lives on with the index
        return library;
    });
}

void NewSpeciesIndex::adoptLibrary()
{
    load();
    if (!m_reading.valid())
        return;
    m_library = m_reading.get();
    // Refreshed by whoever shows it too (My Records follows the folder).
    connect(m_library.get(), &RecordLibrary::changed, this, [this] { m_filesStale = true; });
    // Files saved while the library was being read.
    m_library->refresh();
    m_filesStale = true;
}

std::shared_ptr<RecordLibrary> NewSpeciesIndex::library()
{
    if (!m_library)
        adoptLibrary();
    return m_library;
}

NewSpeciesIndex::News NewSpeciesIndex::newsOfAdded(const QString& species, const QString& date)
{
    if (!m_library)
        adoptLibrary();
    const QString gridFile = m_gridFile ? m_gridFile() : QString();
    if (m_filesStale || gridFile != m_countedWithout)
        recountFiles();
    if (m_gridStale)
        recountGrid();
    const int id = idOf(toCp1252(species));
    if (id < 0)
        return News::NotCountable;
    const Counts& total = m_total[size_t(id)];
    // The record itself is counted: the species was new when it is the only one.
    if (total.files + total.grid <= 1)
        return News::NewForLife;
    const int day = RecordLibrary::dayOf(toCp1252(date));
    if (day == 0)
        return News::Nothing;
    const Counts year = m_byYear.value(yearKey(id, QDate::fromJulianDay(day).year()));
    return year.files + year.grid <= 1 ? News::NewForYear : News::Nothing;
}

int NewSpeciesIndex::idOf(QByteArrayView vernacular)
{
    const auto quick = m_byBytes.constFind(QByteArray::fromRawData(vernacular.data(), vernacular.size()));
    if (quick != m_byBytes.cend())
        return *quick;
    bool unverified = false;
    const QByteArray key = RecordLibrary::speciesKey(vernacular, &unverified);
    const int id = unverified ? -1 : idOfKey(key);
    m_byBytes.insert(vernacular.toByteArray(), id);
    return id;
}

int NewSpeciesIndex::idOfKey(const QByteArray& key)
{
    const auto known = m_ids.constFind(key);
    if (known != m_ids.cend())
        return *known;
    const bool countable = !key.isEmpty() && (m_listed.isEmpty() || m_listed.contains(key));
    const int id = countable ? int(m_total.size()) : -1;
    if (countable)
        m_total.emplace_back();
    m_ids.insert(key, id);
    return id;
}

void NewSpeciesIndex::count(int id, int day, int step, bool inGrid)
{
    Counts& total = m_total[size_t(id)];
    (inGrid ? total.grid : total.files) += step;
    if (day == 0)
        return; // on the life list, but in no year
    Counts& year = m_byYear[yearKey(id, QDate::fromJulianDay(day).year())];
    (inGrid ? year.grid : year.files) += step;
}

void NewSpeciesIndex::countGridRows(int first, int last, int step)
{
    if (m_gridStale)
        return;
    QByteArray scratch[2];
    for (int row = first; row <= last; ++row) {
        const int id = idOf(RecordLibrary::fieldView(m_grid.rows(), row, int(RecordField::Vernacular), scratch[0]));
        if (id >= 0)
            count(
                id,
                RecordLibrary::dayOf(RecordLibrary::fieldView(m_grid.rows(), row, int(RecordField::Date), scratch[1])),
                step, true);
    }
}

void NewSpeciesIndex::recountGrid()
{
    for (Counts& c : m_total)
        c.grid = 0;
    for (Counts& c : m_byYear)
        c.grid = 0;
    m_gridStale = false;
    countGridRows(0, m_grid.count() - 1, 1);
}

void NewSpeciesIndex::recountFiles()
{
    for (Counts& c : m_total)
        c.files = 0;
    for (Counts& c : m_byYear)
        c.files = 0;
    m_countedWithout = m_gridFile ? m_gridFile() : QString();
    m_filesStale = false;
    if (!m_library)
        return;
    // Each of the library's species once, not each record.
    const std::vector<LibrarySpecies>& species = m_library->species();
    std::vector<int> ids(species.size());
    for (size_t s = 0; s < species.size(); ++s)
        ids[s] = species[s].unverified ? -1 : idOfKey(species[s].key);
    const auto& files = m_library->files();
    for (const auto& file : files) {
        if (sameFile(file->path, m_countedWithout))
            continue; // the grid holds its records, as they now stand
        for (const RecordLibrary::Entry& e : file->entries)
            if (const int id = ids[size_t(e.species)]; id >= 0)
                count(id, e.day, 1, false);
    }
}

void NewSpeciesIndex::forgetCounts()
{
    m_ids.clear();
    m_byBytes.clear();
    m_total.clear();
    m_byYear.clear();
    m_filesStale = true;
    m_gridStale = true;
}

} // namespace mera
