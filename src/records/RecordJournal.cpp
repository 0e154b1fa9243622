#include "records/RecordJournal.h"

#include "records/Backups.h"
#include "support/Clock.h"

#include <QDir>
#include <QSaveFile>

#include <algorithm>
#include <climits>
#include <numeric>
#include <set>
#include <unordered_map>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace mera {

namespace {
const QString kMagic = QStringLiteral("MERA unsaved records");
const QString kVersion = QStringLiteral("2");
const QString kTime = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

QString stamp(const QDateTime& when)
{
    return when.toString(kTime);
}

QByteArray lineBytes(const QStringList& parts)
{
    return parts.join(u'\t').toUtf8() + "\r\n";
}

bool hasControl(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// A month file's name as the header gives it: a plain name, so that a recovered save stays in the data folder.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name.size() <= 255 && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(u':') && !hasControl(name);
}

bool parseId(const QString& text, qint64& id, bool allowNone = false)
{
    if (allowNone && text.isEmpty()) {
        id = -1;
        return true;
    }
    bool ok = false;
    id = text.toLongLong(&ok);
    return ok && id >= 0 && id < (qint64(1) << 40);
}

// Only what reached the disk whole counts.
bool parseEntry(const QString& line, JournalEntry& entry)
{
    const auto field = [&](int n) { return line.section(u'\t', n, n); };
    const qsizetype tab = line.indexOf(u'\t');
    if (tab != 1)
        return false;
    entry.when = QDateTime::fromString(field(1), kTime);
    if (!entry.when.isValid())
        return false;
    const QChar kind = line[0];
    const auto rest = [&](int n) { return line.section(u'\t', n); };
    if (kind == u'I') {
        entry.kind = JournalEntry::Insert;
        entry.rare = field(4) == u"1";
        entry.line = rest(5);
        return parseId(field(2), entry.id) && parseId(field(3), entry.after, true) &&
               (field(4) == u"0" || entry.rare) && line.count(u'\t') >= 5;
    }
    if (kind == u'E') {
        entry.kind = JournalEntry::Edit;
        entry.rare = field(3) == u"1";
        entry.line = rest(4);
        return parseId(field(2), entry.id) && (field(3) == u"0" || entry.rare) && line.count(u'\t') >= 4;
    }
    if (kind == u'D') {
        entry.kind = JournalEntry::Delete;
        return line.count(u'\t') == 2 && parseId(field(2), entry.id);
    }
    if (kind == u'S') {
        entry.kind = JournalEntry::Saving;
        bool ok = false;
        entry.saved = FileIdentity::fromText(field(2), &ok);
        entry.path = rest(3);
        return ok && line.count(u'\t') >= 3 && QDir::isAbsolutePath(entry.path);
    }
    return false;
}

bool parseHeader(const QString& line, JournalContents& out)
{
    const QStringList header = line.split(u'\t');
    if (header.size() != 7 || header[0] != kMagic || header[1] != kVersion)
        return false;
    out.fileName = header[2];
    out.user = header[3];
    out.baseFile = header[4];
    bool ok = true;
    if (!header[5].isEmpty())
        out.base = FileIdentity::fromText(header[5], &ok);
    bool countOk = false;
    out.baseCount = header[6].toLongLong(&countOk);
    if (!ok || !countOk || !isPlainFileName(out.fileName) || hasControl(out.user) || out.baseCount < 0)
        return false;
    if (out.baseFile.isEmpty())
        return header[5].isEmpty() && out.baseCount == 0;
    // Every record takes at least a byte and a line break of the file.
    return QDir::isAbsolutePath(out.baseFile) && !header[5].isEmpty() && out.baseCount <= INT_MAX &&
           out.baseCount <= out.base.size;
}

// The order of the records by id, as the entries leave it. The base file's records stay implicit (record k is
// followed by k + 1) until an entry touches them or a neighbour, so a file of a million records costs nothing
// here until it is walked, and a header that claims more records than there are costs nothing at all.
class Sequence {
public:
    static constexpr qint64 kHead = -1, kTail = -2;

    explicit Sequence(qint64 baseCount)
        : m_base(baseCount)
    {}

    bool contains(qint64 id) const
    {
        if (id >= 0 && id < m_base)
            return !m_deletedBase.count(id);
        return m_links.count(id) > 0;
    }
    void insertAfter(qint64 id, qint64 after)
    {
        const qint64 a = after < 0 ? kHead : after;
        const qint64 b = link(a).next;
        materialize(a);
        materialize(b);
        m_links[id] = Link{a, b};
        m_links[a].next = id;
        m_links[b].prev = id;
    }
    void remove(qint64 id)
    {
        const Link l = link(id);
        materialize(l.prev);
        materialize(l.next);
        m_links[l.prev].next = l.next;
        m_links[l.next].prev = l.prev;
        m_links.erase(id);
        if (id < m_base) {
            m_baseLinked.erase(id);
            m_deletedBase.insert(id);
        }
    }
    // An edited record is walked on its own, not as part of a run of the base file's.
    void touch(qint64 id) { materialize(id); }
    qint64 deletedBase() const { return qint64(m_deletedBase.size()); }

    // run(from, to) for base records from..to-1 in a row that no entry touched, one(id) for each other.
    template <typename Run, typename One> void walk(Run run, One one) const
    {
        qint64 id = link(kHead).next;
        while (id != kTail) {
            if (id < m_base && !m_links.count(id)) {
                const auto linked = m_baseLinked.upper_bound(id);
                const qint64 end = linked == m_baseLinked.end() ? m_base : *linked;
                run(id, end);
                id = end < m_base ? end : link(end - 1).next;
                continue;
            }
            one(id);
            id = link(id).next;
        }
    }

private:
    struct Link {
        qint64 prev = kHead, next = kTail;
    };
    Link link(qint64 id) const
    {
        if (const auto found = m_links.find(id); found != m_links.end())
            return found->second;
        if (id == kHead)
            return Link{kHead, m_base > 0 ? 0 : kTail};
        if (id == kTail)
            return Link{m_base > 0 ? m_base - 1 : kHead, kTail};
        return Link{id == 0 ? kHead : id - 1, id == m_base - 1 ? kTail : id + 1};
    }
    void materialize(qint64 id)
    {
        if (m_links.count(id))
            return;
        m_links[id] = link(id);
        if (id >= 0 && id < m_base)
            m_baseLinked.insert(id);
    }

    qint64 m_base;
    std::unordered_map<qint64, Link> m_links;
    std::set<qint64> m_baseLinked; // base records with links of their own
    std::unordered_set<qint64> m_deletedBase;
};
} // namespace

RecordJournal::RecordJournal(const QString& dataPath, QObject* parent)
    : QObject(parent)
    , m_dataPath(dataPath)
    , m_path(journalPath(dataPath))
{}

RecordJournal::~RecordJournal() = default;

QString RecordJournal::journalPath(const QString& dataPath)
{
    return dataPath + QStringLiteral("/.unsaved-records.journal");
}

void RecordJournal::follow(const RecordStore* store)
{
    m_store = store;
    connect(store, &RecordStore::recordsInserted, this, &RecordJournal::recordsAdded);
    connect(store, &RecordStore::fieldChanged, this, &RecordJournal::fieldEdited);
    connect(store, &RecordStore::recordsRemoved, this, &RecordJournal::recordsRemoved);
    connect(store, &RecordStore::wasReset, this, &RecordJournal::recordsReplaced);
    recordsReplaced();
    m_stale = false;
}

void RecordJournal::markClean(const QString& baseFile, const FileIdentity& base, const QString& fileName)
{
    m_file.close();
    QFile::remove(m_path);
    m_fileName = fileName;
    // A name the header cannot hold is kept as no file: the records then come back as ones of their own.
    const bool usable = !baseFile.isEmpty() && base.isFile() && !hasControl(baseFile);
    startOver(usable ? baseFile : QString(), usable ? base : FileIdentity());
    m_stale = !usable && !m_ids.empty(); // records of no file: a change writes them all first
}

void RecordJournal::startOver(const QString& baseFile, const FileIdentity& base)
{
    m_baseFile = baseFile;
    m_base = base;
    const qint64 count = m_store ? m_store->count() : 0;
    m_baseCount = baseFile.isEmpty() ? 0 : count;
    m_ids.resize(size_t(count));
    std::iota(m_ids.begin(), m_ids.end(), qint64(0));
    m_nextId = count;
    m_editedBase.clear();
}

QByteArray RecordJournal::headerBytes() const
{
    return lineBytes({kMagic, kVersion, m_fileName, m_user, m_baseFile,
                      m_baseFile.isEmpty() ? QString() : m_base.toText(), QString::number(m_baseCount)});
}

QByteArray RecordJournal::insertLine(int row, const QDateTime& when) const
{
    const QString after = row == 0 ? QString() : QString::number(m_ids[size_t(row - 1)]);
    return lineBytes({QStringLiteral("I"), stamp(when), QString::number(m_ids[size_t(row)]), after,
                      m_store->isRare(row) ? QStringLiteral("1") : QStringLiteral("0"), m_store->keptLine(row)});
}

void RecordJournal::setFailed(bool failed, const QString& why)
{
    if (failed)
        m_failure = why;
    if (failed == m_failed)
        return;
    m_failed = failed;
    Q_EMIT protectionChanged(!failed);
}

void RecordJournal::write(const QByteArray& lines)
{
    // After a failure, or with no journal yet for records of no file, the whole state is written afresh.
    if (m_failed || m_stale) {
        if (rewrite())
            setFailed(false, QString());
        return;
    }
    if (!m_file.isOpen()) {
        m_file.setFileName(m_path);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            setFailed(true, m_file.errorString());
            return;
        }
        const QByteArray header = headerBytes();
        if (m_file.write(header) != header.size()) {
            setFailed(true, m_file.errorString());
            m_file.close();
            return;
        }
    }
    if (m_file.write(lines) != lines.size() || !m_file.flush()) {
        setFailed(true, m_file.errorString());
        m_file.close();
        return;
    }
    // On the disk, not only in the system's cache: a power cut must not take the line.
#ifdef Q_OS_WIN
    _commit(m_file.handle());
#else
    ::fsync(m_file.handle());
#endif
}

bool RecordJournal::rewrite()
{
    if (!m_store)
        return false;
    m_file.close();
    const QDateTime now = Clock::now();
    QByteArray bytes = headerBytes();
    // Base records no longer there, then edited base records, then the others in order after their neighbour.
    qint64 expected = 0;
    const auto deleteUpTo = [&](qint64 end) {
        for (; expected < end; ++expected)
            bytes += lineBytes({QStringLiteral("D"), stamp(now), QString::number(expected)});
    };
    for (int row = 0; row < m_store->count(); ++row) {
        const qint64 id = m_ids[size_t(row)];
        if (id >= m_baseCount)
            continue;
        deleteUpTo(id);
        expected = id + 1;
        if (m_editedBase.count(id))
            bytes += lineBytes({QStringLiteral("E"), stamp(now), QString::number(id),
                                m_store->isRare(row) ? QStringLiteral("1") : QStringLiteral("0"),
                                m_store->keptLine(row)});
    }
    deleteUpTo(m_baseCount);
    for (int row = 0; row < m_store->count(); ++row) {
        if (m_ids[size_t(row)] >= m_baseCount)
            bytes += insertLine(row, now);
    }
    QSaveFile fresh(m_path);
    if (!fresh.open(QIODevice::WriteOnly) || fresh.write(bytes) != bytes.size() || !fresh.commit()) {
        setFailed(true, fresh.errorString());
        return false;
    }
    m_file.setFileName(m_path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        setFailed(true, m_file.errorString());
        return false;
    }
    m_stale = false;
    return true;
}

void RecordJournal::recordsAdded(int first, int last)
{
    if (!m_store)
        return;
    const QDateTime now = Clock::now();
    QByteArray lines;
    for (int row = first; row <= last; ++row) {
        m_ids.insert(m_ids.begin() + row, m_nextId++);
        lines += insertLine(row, now);
    }
    write(lines);
}

void RecordJournal::fieldEdited(int row, int)
{
    if (!m_store)
        return;
    const qint64 id = m_ids[size_t(row)];
    if (id < m_baseCount)
        m_editedBase.insert(id);
    write(lineBytes({QStringLiteral("E"), stamp(Clock::now()), QString::number(id),
                     m_store->isRare(row) ? QStringLiteral("1") : QStringLiteral("0"), m_store->keptLine(row)}));
}

void RecordJournal::recordsRemoved(int first, int last)
{
    if (!m_store)
        return;
    QByteArray lines;
    const QString when = stamp(Clock::now());
    for (int row = first; row <= last; ++row) {
        const qint64 id = m_ids[size_t(row)];
        m_editedBase.erase(id);
        lines += lineBytes({QStringLiteral("D"), when, QString::number(id)});
    }
    m_ids.erase(m_ids.begin() + first, m_ids.begin() + last + 1);
    write(lines);
}

void RecordJournal::recordsReplaced()
{
    // Nothing is written: markClean or resume follows. Until then the records count as ones of no file.
    m_file.close();
    startOver(QString(), FileIdentity());
    m_stale = true;
}

void RecordJournal::noteSaving(const QString& path, const FileIdentity& saved)
{
    if (!m_file.isOpen() || hasControl(path))
        return; // nothing unsaved is kept, so nothing could be offered twice
    write(lineBytes({QStringLiteral("S"), stamp(Clock::now()), saved.toText(), path}));
}

bool RecordJournal::resume(const JournalContents& contents, const JournalReplay& replay)
{
    m_file.close();
    m_fileName = contents.fileName;
    m_stale = false;
    if (!replay.usedBase || !m_store || replay.ids.size() != size_t(m_store->count())) {
        // The records stand for no file now: written afresh, all at once, so that a failure leaves the old
        // journal whole.
        startOver(QString(), FileIdentity());
        const bool written = rewrite();
        setFailed(!written, m_failure);
        return written;
    }
    m_baseFile = contents.baseFile;
    m_base = contents.base;
    m_baseCount = contents.baseCount;
    m_ids = replay.ids;
    m_nextId = replay.nextId;
    m_editedBase = replay.editedBase;
    // What follows the last entry that was used (a line torn by a power cut) goes before anything is added.
    const qint64 end = replay.entriesUsed > 0 ? contents.entries[replay.entriesUsed - 1].end : contents.headerEnd;
    m_file.setFileName(m_path);
    const bool opened = m_file.resize(end) && m_file.open(QIODevice::WriteOnly | QIODevice::Append);
    setFailed(!opened, m_file.errorString());
    return opened;
}

QString RecordJournal::keepAsBackup()
{
    m_file.close();
    if (!QDir().mkpath(backupFolder(m_dataPath)))
        return QString();
    const QString stem = backupFolder(m_dataPath) + QStringLiteral("/unsaved records ") +
                         Clock::now().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    QString target = stem + QStringLiteral(".journal");
    for (int n = 2; QFile::exists(target); ++n)
        target = stem + QStringLiteral(" (%1).journal").arg(n);
    return QFile::rename(m_path, target) ? target : QString();
}

JournalRead RecordJournal::read(const QString& path, JournalContents& contents)
{
    QFile file(path);
    if (!file.exists())
        return JournalRead::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return JournalRead::Damaged;
    return parse(file.readAll(), contents);
}

JournalRead RecordJournal::parse(QByteArrayView bytes, JournalContents& contents)
{
    JournalContents out;
    qint64 at = 0;
    bool header = true;
    while (at < bytes.size()) {
        const qsizetype eol = bytes.indexOf('\n', at);
        if (eol < 0)
            break; // a torn last line
        QByteArrayView raw(bytes.constData() + at, eol - at);
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString text = QString::fromUtf8(raw);
        const qint64 end = eol + 1;
        if (header) {
            if (!parseHeader(text, out))
                return JournalRead::Damaged;
            out.headerEnd = end;
            header = false;
        } else {
            JournalEntry entry;
            if (!parseEntry(text, entry))
                break; // a damaged end: what came before stands
            entry.end = end;
            out.entries.append(entry);
        }
        at = end;
    }
    // Not one whole line: killed while the journal was being started, before any change was kept in it.
    if (header && !bytes.contains('\n')) {
        const QByteArray magic = kMagic.toUtf8();
        const qsizetype shared = std::min(bytes.size(), magic.size());
        if (QByteArrayView(magic).first(shared) == bytes.first(shared))
            return JournalRead::Missing;
    }
    if (header)
        return JournalRead::Damaged;
    contents = out;
    return JournalRead::Read;
}

JournalReplay RecordJournal::replay(const JournalContents& contents, const RecordRows* base)
{
    struct Content {
        QString line;
        bool rare = false;
    };
    JournalReplay out;
    out.usedBase = base && base->count() == contents.baseCount;
    Sequence order(contents.baseCount);
    std::unordered_map<qint64, Content> changed; // added or edited records
    out.nextId = contents.baseCount;
    for (const JournalEntry& e : contents.entries) {
        // An entry that names a record that is not there does not belong to this journal: it ends here.
        bool fits = true;
        switch (e.kind) {
        case JournalEntry::Insert:
            fits = e.id >= out.nextId && (e.after < 0 || order.contains(e.after));
            if (fits) {
                order.insertAfter(e.id, e.after);
                changed[e.id] = Content{e.line, e.rare};
                out.nextId = e.id + 1;
            }
            break;
        case JournalEntry::Edit:
            fits = order.contains(e.id);
            if (fits) {
                order.touch(e.id);
                changed[e.id] = Content{e.line, e.rare};
            }
            break;
        case JournalEntry::Delete:
            fits = order.contains(e.id);
            if (fits) {
                order.remove(e.id);
                changed.erase(e.id);
            }
            break;
        case JournalEntry::Saving:
            break;
        }
        if (!fits)
            break;
        ++out.entriesUsed;
        if (e.kind == JournalEntry::Saving)
            continue;
        if (!out.first.isValid())
            out.first = e.when;
        out.last = e.when;
    }
    order.walk(
        [&](qint64 from, qint64 to) {
            if (!out.usedBase)
                return;
            for (qint64 id = from; id < to; ++id) {
                out.rows.insertLineAt(out.rows.count(), base->keptLine(int(id)), base->isRare(int(id)));
                out.ids.push_back(id);
            }
        },
        [&](qint64 id) {
            const auto found = changed.find(id);
            if (found != changed.end()) {
                out.rows.insertLineAt(out.rows.count(), found->second.line, found->second.rare);
                ++out.changed;
                if (id < contents.baseCount)
                    out.editedBase.insert(id);
            } else if (out.usedBase) {
                out.rows.insertLineAt(out.rows.count(), base->keptLine(int(id)), base->isRare(int(id)));
            } else {
                return;
            }
            out.ids.push_back(id);
        });
    out.deleted = int(order.deletedBase());
    return out;
}

bool RecordJournal::savedSince(const JournalContents& contents)
{
    if (contents.entries.isEmpty() || contents.entries.last().kind != JournalEntry::Saving)
        return false;
    const JournalEntry& save = contents.entries.last();
    return FileIdentity::ofFile(save.path).sameContent(save.saved);
}

} // namespace mera
