#include "library/RecordLibrary.h"

#include "library/NameNumbers.h"

#include "records/Cp1252.h"
#include "records/MonthFile.h"
#include "records/MonthInUse.h"
#include "records/TextFile.h"

#include <QCollator>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <limits>
#include <numeric>
#include <thread>
#include <sys/stat.h>

namespace mera {

namespace {

const QByteArray kHeaderStart = QByteArrayLiteral("Vernacular\tTaxon\t");

QByteArrayView trimmed(QByteArrayView v)
{
    while (!v.isEmpty() && (v.front() == ' ' || v.front() == '\t'))
        v = v.sliced(1);
    while (!v.isEmpty() && (v.back() == ' ' || v.back() == '\t'))
        v.chop(1);
    return v;
}

QByteArray folded(QByteArrayView v)
{
    QByteArray out;
    out.reserve(v.size());
    bool blank = false;
    for (char c : v) {
        if (c == ' ') {
            blank = true;
            continue;
        }
        if (blank && !out.isEmpty())
            out += ' ';
        blank = false;
        out += char(RecordLibrary::foldByte(static_cast<unsigned char>(c)));
    }
    return out;
}

int quantityOf(QByteArrayView v)
{
    v = trimmed(v);
    if (v.isEmpty() || v.size() > 9)
        return 0;
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

RecordLibrary::RecordLibrary(QObject* parent) : QObject(parent) {}

namespace {
template <typename Rows> QByteArrayView viewOf(const Rows& rows, int row, int col, QByteArray& scratch)
{
    QByteArrayView v;
    if (rows.fieldBytes(row, col, v))
        return v;
    scratch = toCp1252(rows.field(row, col));
    return scratch;
}
} // namespace

QByteArrayView RecordLibrary::fieldView(const RecordRows& rows, int row, int col, QByteArray& scratch)
{
    return viewOf(rows, row, col, scratch);
}

QByteArrayView RecordLibrary::fieldView(const LibraryRows& rows, int row, int col, QByteArray& scratch)
{
    return viewOf(rows, row, col, scratch);
}

RecordLibrary::~RecordLibrary() = default;

int RecordLibrary::dayOf(QByteArrayView date)
{
    date = trimmed(date);
    // dd/mm/yyyy; a day or month of one digit reads too
    int parts[3] = {0, 0, 0};
    int part = 0;
    int digits = 0;
    for (char c : date) {
        if (c == '/') {
            if (digits == 0 || ++part > 2)
                return 0;
            digits = 0;
        } else if (c >= '0' && c <= '9') {
            if (++digits > 4)
                return 0;
            parts[part] = parts[part] * 10 + (c - '0');
        } else {
            return 0;
        }
    }
    if (part != 2 || digits != 4)
        return 0;
    // The calendar's own sums (QDate's, without making one a record): a Gregorian date's Julian day.
    const int day = parts[0], month = parts[1], year = parts[2];
    static constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > kMonthDays[month - 1] + (month == 2 && leap))
        return 0;
    const int a = (14 - month) / 12;
    const int y = year + 4800 - a;
    const int m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

QByteArray RecordLibrary::speciesKey(QByteArrayView name, bool* unverified)
{
    name = trimmed(name);
    const bool marked = name.endsWith("**");
    if (marked)
        name.chop(2);
    if (unverified)
        *unverified = marked;
    QByteArray key = folded(trimmed(name));
    // The rarity mark comes and goes as the society's list changes; the species stays the same.
    qsizetype at;
    while ((at = key.indexOf("(r)")) >= 0)
        key.remove(at, 3);
    return folded(trimmed(key));
}

QByteArray RecordLibrary::siteKey(QByteArrayView name)
{
    name = trimmed(name);
    if (name.endsWith("**"))
        name.chop(2);
    return folded(trimmed(name));
}

void RecordLibrary::setSpeciesOrder(const QStringList& names)
{
    if (names == m_listNames)
        return;
    m_listNames = names;
    m_listRank.clear();
    for (int i = 0; i < names.size(); ++i) {
        const QByteArray key = speciesKey(toCp1252(names[i]));
        if (!m_listRank.contains(key))
            m_listRank.insert(key, i);
    }
    for (LibrarySpecies& s : m_species) {
        s.listRank = m_listRank.value(s.key, -1);
        if (s.listRank >= 0)
            s.name = m_listNames[s.listRank] + (s.unverified ? QStringLiteral("**") : QString());
    }
    rankNames();
}

int RecordLibrary::internSpecies(QByteArrayView name, QByteArrayView taxon, const LibraryRows& rows, int row)
{
    const auto quick = m_speciesByBytes.constFind(name.toByteArray());
    if (quick != m_speciesByBytes.cend())
        return *quick;
    bool unverified = false;
    QByteArray key = speciesKey(name, &unverified);
    const QByteArray fullKey = unverified ? key + "**" : key;
    int id = m_speciesByKey.value(fullKey, -1);
    if (id < 0) {
        LibrarySpecies s;
        s.key = key;
        s.unverified = unverified;
        s.listRank = m_listNames.isEmpty() ? (unverified ? -1 : 0) : m_listRank.value(key, -1);
        if (s.listRank >= 0 && !m_listNames.isEmpty())
            s.name = m_listNames[s.listRank] + (unverified ? QStringLiteral("**") : QString());
        else
            s.name = rows.field(row, int(RecordField::Vernacular)).trimmed();
        s.taxon = fromCp1252(taxon.toByteArray()).trimmed();
        id = int(m_species.size());
        m_species.push_back(std::move(s));
        m_speciesByKey.insert(fullKey, id);
    }
    m_speciesByBytes.insert(name.toByteArray(), id);
    return id;
}

int RecordLibrary::internSite(QByteArrayView name)
{
    const auto quick = m_siteByBytes.constFind(name.toByteArray());
    if (quick != m_siteByBytes.cend())
        return *quick;
    const QByteArray key = siteKey(name);
    int id = m_siteByKey.value(key, -1);
    if (id < 0) {
        QByteArrayView shown = trimmed(name);
        if (shown.endsWith("**"))
            shown.chop(2);
        id = int(m_sites.size());
        m_sites.push_back({fromCp1252(trimmed(shown).toByteArray()), key});
        m_siteByKey.insert(key, id);
    }
    m_siteByBytes.insert(name.toByteArray(), id);
    return id;
}

void RecordLibrary::rankNames()
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    const auto rank = [&collator](const auto& items, std::vector<int>& out) {
        std::vector<int> order(items.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return collator.compare(items[size_t(a)].name, items[size_t(b)].name) < 0; });
        out.assign(items.size(), 0);
        for (size_t i = 0; i < order.size(); ++i)
            out[size_t(order[i])] = int(i);
    };
    rank(m_species, m_speciesAlpha);
    rank(m_sites, m_siteAlpha);
}

namespace {
// The file's inode: a file replaced through a rename is a new one, which size and time (kept in ticks of a few
// milliseconds) may not tell when the same number of bytes is saved at once.
quint64 fileIdOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}
} // namespace

std::vector<RecordLibrary::Listed> RecordLibrary::listFolder() const
{
    std::vector<Listed> listed;
    if (m_folder.isEmpty())
        return listed;
    const QDir dir(m_folder);
    // Unreadable files are listed too, so that they can be told about.
    const QFileInfoList all = dir.entryInfoList({QStringLiteral("*.tsv")}, QDir::Files | QDir::System, QDir::Name);
    listed.reserve(size_t(all.size()));
    for (const QFileInfo& info : all)
        listed.push_back({info.fileName(), info.filePath(), info.size(), info.lastModified(), fileIdOf(info.filePath())});
    // refresh() walks these beside the files held, in one order.
    std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) { return a.name < b.name; });
    return listed;
}

struct RecordLibrary::Reading {
    const Listed* listed = nullptr;
    QString reason;              // why it is left out, when it is
    std::unique_ptr<File> file;  // its entries hold the file's own numbers for species, sites and grid references
    // The names as the file spells them, by the file's own numbers.
    std::vector<QByteArrayView> species;
    std::vector<int> speciesRow; // the first row of each species name
    std::vector<QByteArrayView> sites;
    std::vector<QByteArrayView> gridRefs;
    std::vector<QByteArray> keptNames; // copies of names that were not in the file's kept bytes
};

void RecordLibrary::readFile(Reading& reading, const QByteArray& block, char* room)
{
    const Listed& listed = *reading.listed;
    QString& reason = reading.reason;
    const std::optional<MonthInUse> month = MonthInUse::fromPath(listed.path);
    if (!month) {
        reason = tr("its name does not give a month and year (name_Month_Year.tsv)");
        return;
    }
    QFile in(listed.path);
    if (!in.open(QIODevice::ReadOnly)) {
        reason = tr("it cannot be read: %1").arg(in.errorString());
        return;
    }
    QByteArray owner = block;
    char* data = room;
    qsizetype size = 0;
    if (room) {
        const qint64 got = in.read(room, listed.size);
        size = qsizetype(std::max<qint64>(got, 0));
        if (got >= 0 && in.error() == QFileDevice::NoError && !in.atEnd()) { // it grew since it was listed
            owner = QByteArray(room, size) + in.readAll();
            data = owner.data();
            size = owner.size();
        }
    } else {
        owner = in.readAll();
        data = owner.data();
        size = owner.size();
    }
    if (in.error() != QFileDevice::NoError) {
        reason = tr("it cannot be read: %1").arg(in.errorString());
        return;
    }
    if (size == 0) {
        reason = tr("it is empty");
        return;
    }
    // A file of another program's columns would read as records of nonsense.
    QByteArrayView first(data, size);
    if (first.startsWith("\xEF\xBB\xBF"))
        first = first.sliced(3);
    const bool utf16 = first.startsWith("\xFF\xFE") || first.startsWith("\xFE\xFF");
    const bool headed = utf16 || first.startsWith(kHeaderStart);
    LibraryRows::Read parsed = LibraryRows::read(std::move(owner), data, size);
    if (parsed.noRecords) {
        reason = tr("it is damaged or not a month file: no record could be read from it");
        return;
    }
    if (!headed) {
        reason = tr("its first line is not the heading of a month file");
        return;
    }
    auto f = std::make_unique<File>();
    f->name = listed.name;
    f->path = listed.path;
    f->size = listed.size;
    f->modified = listed.modified;
    f->fileId = listed.fileId;
    f->year = month->fullYear();
    f->month = month->FileMonth;
    f->rows = std::move(parsed.rows);

    // Each record's names numbered within the file, its date and number read.
    const int n = f->rows.count();
    f->entries.assign(size_t(n), Entry{});
    constexpr int kLeading = int(RecordField::Quantity) + 1;
    QByteArrayView fields[kLeading];
    QByteArray scratch[kLeading];
    // A month's records name a few hundred species, sites and squares at most. The tables go with the call,
    // so that the next file read on the thread has their memory again.
    NameNumbers species, sites, gridRefs;
    for (NameNumbers* names : {&species, &sites, &gridRefs})
        names->reserve(std::min(n, 512));
    for (int r = 0; r < n; ++r) {
        // A record kept in UTF-16 has its fields converted one by one, into bytes that last only for the row.
        const bool kept = f->rows.leadingFields(r, kLeading, fields);
        if (!kept) {
            for (int col = 0; col < kLeading; ++col)
                fields[col] = fieldView(f->rows, r, col, scratch[col]);
        }
        Entry& e = f->entries[size_t(r)];
        bool added = false;
        e.species = species.number(fields[int(RecordField::Vernacular)], !kept, &added);
        if (added)
            reading.speciesRow.push_back(r);
        e.site = sites.number(fields[int(RecordField::Site)], !kept);
        e.gridRef = gridRefs.number(fields[int(RecordField::Gridref)], !kept);
        e.day = dayOf(fields[int(RecordField::Date)]);
        e.quantity = quantityOf(fields[int(RecordField::Quantity)]);
    }
    species.takeNames(reading.species, reading.keptNames);
    sites.takeNames(reading.sites, reading.keptNames);
    gridRefs.takeNames(reading.gridRefs, reading.keptNames);
    reading.file = std::move(f);
}

std::unique_ptr<RecordLibrary::File> RecordLibrary::adopt(Reading& reading)
{
    File& f = *reading.file;
    const size_t before = m_species.size() + m_sites.size();
    QByteArray scratch;
    // Names met in the order the records give them, as if read one by one.
    std::vector<int> species(reading.speciesRow.size());
    for (size_t i = 0; i < species.size(); ++i) {
        const QByteArrayView name = reading.species[i];
        const auto quick = m_speciesByBytes.constFind(QByteArray::fromRawData(name.data(), name.size()));
        if (quick != m_speciesByBytes.cend()) {
            species[i] = *quick;
            continue;
        }
        const int row = reading.speciesRow[i];
        species[i] = internSpecies(name, fieldView(f.rows, row, int(RecordField::Taxon), scratch), f.rows, row);
    }
    std::vector<int> sites(reading.sites.size());
    for (size_t i = 0; i < sites.size(); ++i)
        sites[i] = internSite(reading.sites[i]);
    std::vector<int> gridRefs(reading.gridRefs.size());
    for (size_t i = 0; i < gridRefs.size(); ++i) {
        const QByteArrayView text = reading.gridRefs[i];
        const auto known = m_gridRefByBytes.constFind(QByteArray::fromRawData(text.data(), text.size()));
        if (known != m_gridRefByBytes.cend()) {
            gridRefs[i] = *known;
        } else {
            gridRefs[i] = int(m_gridRefs.size());
            m_gridRefs.push_back(text.toByteArray());
            m_gridRefByBytes.insert(m_gridRefs.back(), gridRefs[i]);
        }
    }
    for (Entry& e : f.entries) {
        e.species = species[size_t(e.species)];
        e.site = sites[size_t(e.site)];
        e.gridRef = gridRefs[size_t(e.gridRef)];
    }
    // Ranked once the whole folder is read, not after every file.
    if (m_species.size() + m_sites.size() != before)
        m_ranksStale = true;
    return std::move(reading.file);
}

void RecordLibrary::load(const QString& folder)
{
    m_folder = folder;
    m_files.clear();
    m_notRead.clear();
    if (!refresh())
        followFolder(); // another folder, even when it has no files
}

bool RecordLibrary::refresh()
{
    const std::vector<Listed> listed = listFolder();
    // Each listed file in order: one held and unchanged, one left out before and unchanged, or one to read.
    struct Step {
        std::unique_ptr<File> held;
        std::optional<FileNotRead> notRead;
        size_t reading = 0;
    };
    std::vector<Step> steps;
    std::vector<Reading> readings;
    steps.reserve(listed.size());
    bool changed = false;
    size_t old = 0;
    size_t oldNotRead = 0;
    for (const Listed& l : listed) {
        while (old < m_files.size() && m_files[old]->name < l.name) {
            changed = true; // gone
            ++old;
        }
        while (oldNotRead < m_notRead.size() && m_notRead[oldNotRead].name < l.name) {
            changed = true;
            ++oldNotRead;
        }
        Step& step = steps.emplace_back();
        if (old < m_files.size() && m_files[old]->name == l.name) {
            std::unique_ptr<File>& held = m_files[old++];
            if (held->size == l.size && held->modified == l.modified && held->fileId == l.fileId) {
                step.held = std::move(held);
                continue;
            }
        } else if (oldNotRead < m_notRead.size() && m_notRead[oldNotRead].name == l.name) {
            // A file left out before and still the same is not read again, but stays listed.
            FileNotRead& before = m_notRead[oldNotRead++];
            if (before.size == l.size && before.modified == l.modified && before.fileId == l.fileId) {
                step.notRead = std::move(before);
                continue;
            }
        }
        step.reading = readings.size();
        readings.emplace_back().listed = &l;
        changed = true;
    }
    if (old < m_files.size() || oldNotRead < m_notRead.size())
        changed = true;

    // Several files are read into one block of large pages (far fewer page faults than a buffer each), on
    // as many threads as help. A file saved later gets a buffer of its own; its share of the block lies
    // unused until the block's other files go.
    QByteArray block;
    std::vector<char*> rooms(readings.size(), nullptr);
    if (readings.size() > 1) {
        qint64 total = 0;
        for (const Reading& r : readings)
            total += std::max<qint64>(r.listed->size, 0);
        if (total > 0 && total < std::numeric_limits<qsizetype>::max() / 2) {
            block = QByteArray(qsizetype(total), Qt::Uninitialized);
            preferLargePages(block.data(), block.size());
            char* at = block.data();
            for (size_t i = 0; i < readings.size(); ++i) {
                rooms[i] = at;
                at += std::max<qint64>(readings[i].listed->size, 0);
            }
        }
    }
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i; (i = next++) < readings.size();)
            readFile(readings[i], block, rooms[i]);
    };
    std::vector<std::thread> helpers;
    const size_t threads = std::min(size_t(std::max(QThread::idealThreadCount(), 1)), readings.size());
    for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers)
        t.join();

    std::vector<std::unique_ptr<File>> kept;
    std::vector<FileNotRead> notRead;
    kept.reserve(listed.size());
    for (Step& step : steps) {
        if (step.held) {
            kept.push_back(std::move(step.held));
        } else if (step.notRead) {
            notRead.push_back(std::move(*step.notRead));
        } else {
            Reading& r = readings[step.reading];
            if (r.file)
                kept.push_back(adopt(r));
            else
                notRead.push_back({r.listed->name, r.reason, r.listed->size, r.listed->modified, r.listed->fileId});
        }
    }
    m_files = std::move(kept);
    m_notRead = std::move(notRead);
    if (m_ranksStale) {
        m_ranksStale = false;
        rankNames();
    }
    if (changed) {
        followFolder();
        Q_EMIT this->changed();
    }
    return changed;
}

void RecordLibrary::watchFolder(bool on)
{
    if (!on) {
        delete m_watcher;
        m_watcher = nullptr;
        return;
    }
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        const auto queue = [this] {
            if (m_refreshQueued)
                return;
            m_refreshQueued = true;
            // One reading for the several notices a save gives (the new file, the rename).
            QTimer::singleShot(0, this, [this] {
                m_refreshQueued = false;
                refresh();
            });
        };
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, queue);
        connect(m_watcher, &QFileSystemWatcher::fileChanged, this, queue);
    }
    followFolder();
}

void RecordLibrary::followFolder()
{
    if (!m_watcher || m_folder.isEmpty())
        return;
    if (!m_watcher->directories().contains(m_folder))
        m_watcher->addPath(m_folder);
    // Files written in place (an append) change no folder entry.
    QStringList paths;
    for (const auto& f : m_files)
        paths.append(f->path);
    const QStringList watched = m_watcher->files();
    QStringList added;
    for (const QString& p : paths)
        if (!watched.contains(p))
            added.append(p);
    if (!added.isEmpty())
        m_watcher->addPaths(added);
}

int RecordLibrary::recordCount() const
{
    int n = 0;
    for (const auto& f : m_files)
        n += f->rows.count();
    return n;
}

qint64 RecordLibrary::byteCount() const
{
    qint64 n = 0;
    for (const auto& f : m_files)
        n += f->size;
    return n;
}

int RecordLibrary::findSpecies(const QString& name) const
{
    bool unverified = false;
    const QByteArray key = speciesKey(toCp1252(name), &unverified);
    return m_speciesByKey.value(unverified ? key + "**" : key, -1);
}

int RecordLibrary::findSite(const QString& name) const
{
    return m_siteByKey.value(siteKey(toCp1252(name)), -1);
}

QList<int> RecordLibrary::years() const
{
    QList<int> out;
    int from = 1, to = 0; // the last year met, as Julian days: most records fall in it again
    forEachRecord([&](RecordRef, const Entry& e) {
        if (e.day == 0 || (e.day >= from && e.day <= to))
            return;
        const int y = QDate::fromJulianDay(e.day).year();
        from = int(QDate(y, 1, 1).toJulianDay());
        to = int(QDate(y, 12, 31).toJulianDay());
        if (!out.contains(y))
            out.append(y);
    });
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace mera
