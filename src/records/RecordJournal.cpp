#include "records/RecordJournal.h"

#include "records/Backups.h"
#include "support/Clock.h"

#include <QDir>
#include <QSaveFile>

#include <optional>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace mera {

namespace {
const QString kMagic = QStringLiteral("MERA unsaved records");
const QString kVersion = QStringLiteral("1");
const QString kTime = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

QString stamp(const QDateTime& when)
{
    return when.toString(kTime);
}

QString headerLine(const QString& fileName, const QString& baseFile, int baseCount)
{
    return QStringList{kMagic, kVersion, fileName, baseFile, QString::number(baseCount)}.join(u'\t');
}

QString addLine(const QDateTime& when, bool rare, const QString& line)
{
    return QStringLiteral("A\t") + stamp(when) + (rare ? QStringLiteral("\t1\t") : QStringLiteral("\t0\t")) + line;
}

// Only what reached the disk counts: a line cut short by a power cut is dropped.
bool parseEntry(const QString& line, JournalEntry& entry)
{
    const QStringList parts = line.split(u'\t');
    if (parts.size() < 3)
        return false;
    entry.when = QDateTime::fromString(parts[1], kTime);
    if (!entry.when.isValid())
        return false;
    bool ok = true, ok2 = true;
    if (parts[0] == u"A" && parts.size() == 3 + RecordStore::kFields) {
        entry.kind = JournalEntry::Add;
        entry.rare = parts[2] == u"1";
        entry.fields = parts.mid(3);
        return true;
    }
    if (parts[0] == u"E" && parts.size() == 5) {
        entry.kind = JournalEntry::Edit;
        entry.row = parts[2].toInt(&ok);
        entry.col = parts[3].toInt(&ok2);
        entry.text = parts[4];
        return ok && ok2 && entry.col >= 0 && entry.col < RecordStore::kFields;
    }
    if (parts[0] == u"D" && parts.size() == 4) {
        entry.kind = JournalEntry::Delete;
        entry.row = parts[2].toInt(&ok);
        entry.lastRow = parts[3].toInt(&ok2);
        return ok && ok2 && entry.row <= entry.lastRow;
    }
    return false;
}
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
    connect(store, &RecordStore::recordsRemoved, this, &RecordJournal::recordsDeleted);
    connect(store, &RecordStore::wasReset, this, &RecordJournal::recordsReplaced);
}

void RecordJournal::markClean(const QString& baseFile, const QString& fileName)
{
    m_file.close();
    QFile::remove(m_path);
    m_baseFile = baseFile;
    m_fileName = fileName;
    m_baseCount = m_store ? m_store->count() : 0;
    m_failed = false;
}

bool RecordJournal::start(const QString& baseFile, int baseCount)
{
    m_file.close();
    m_file.setFileName(m_path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_failed = true;
        return false;
    }
    writeLine(headerLine(m_fileName, baseFile, baseCount));
    return true;
}

void RecordJournal::writeLine(const QString& line)
{
    if (!m_file.isOpen() && !start(m_baseFile, m_baseCount))
        return;
    const QByteArray bytes = line.toUtf8() + "\r\n";
    if (m_file.write(bytes) != bytes.size() || !m_file.flush()) {
        m_failed = true;
        return;
    }
    // On the disk, not only in the system's cache: a power cut must not take the line.
#ifdef Q_OS_WIN
    _commit(m_file.handle());
#else
    ::fsync(m_file.handle());
#endif
}

void RecordJournal::appendAdd(int row, const QDateTime& when)
{
    writeLine(addLine(when, m_store->isRare(row), m_store->line(row)));
}

void RecordJournal::recordsAdded(int first, int last)
{
    if (!m_store)
        return;
    const QDateTime now = Clock::now();
    for (int row = first; row <= last; ++row)
        appendAdd(row, now);
}

void RecordJournal::fieldEdited(int row, int col)
{
    if (!m_store)
        return;
    writeLine(QStringLiteral("E\t") + stamp(Clock::now()) + u'\t' + QString::number(row) + u'\t' +
              QString::number(col) + u'\t' + m_store->field(row, col));
}

void RecordJournal::recordsDeleted(int first, int last)
{
    writeLine(QStringLiteral("D\t") + stamp(Clock::now()) + u'\t' + QString::number(first) + u'\t' +
              QString::number(last));
}

void RecordJournal::recordsReplaced()
{
    // A load or a clear is followed by markClean; only a replacement in the middle of unsaved work is kept.
    if (!m_file.isOpen() || !m_store)
        return;
    m_baseFile.clear();
    m_baseCount = 0;
    if (!start(QString(), 0))
        return;
    const QDateTime now = Clock::now();
    for (int row = 0; row < m_store->count(); ++row)
        appendAdd(row, now);
}

bool RecordJournal::resume(const JournalContents& contents, bool usedBase)
{
    m_fileName = contents.fileName;
    m_failed = false;
    if (usedBase) {
        m_baseFile = contents.baseFile;
        m_baseCount = contents.baseCount;
        m_file.close();
        m_file.setFileName(m_path);
        if (m_file.open(QIODevice::WriteOnly | QIODevice::Append))
            return true;
        m_failed = true;
        return false;
    }
    // Without the base file the rows would no longer agree with the entries: the records are written afresh,
    // all at once, so that a failure here leaves the old journal whole.
    m_baseFile.clear();
    m_baseCount = 0;
    m_file.close();
    QSaveFile fresh(m_path);
    QByteArray bytes = headerLine(m_fileName, QString(), 0).toUtf8() + "\r\n";
    const QDateTime now = Clock::now();
    for (int row = 0; m_store && row < m_store->count(); ++row)
        bytes += addLine(now, m_store->isRare(row), m_store->line(row)).toUtf8() + "\r\n";
    m_file.setFileName(m_path);
    if (!fresh.open(QIODevice::WriteOnly) || fresh.write(bytes) != bytes.size() || !fresh.commit() ||
        !m_file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        m_failed = true;
        return false;
    }
    return true;
}

bool RecordJournal::keepAsBackup()
{
    m_file.close();
    if (!QDir().mkpath(backupFolder(m_dataPath)))
        return false;
    const QString stem = backupFolder(m_dataPath) + QStringLiteral("/unsaved records ") +
                         Clock::now().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    QString target = stem + QStringLiteral(".journal");
    for (int n = 2; QFile::exists(target); ++n)
        target = stem + QStringLiteral(" (%1).journal").arg(n);
    return QFile::rename(m_path, target);
}

bool RecordJournal::read(const QString& path, JournalContents& contents)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QList<QByteArray> lines = bytes.split('\n');
    // The last piece has no line break: empty after a whole last line, a torn line otherwise.
    lines.removeLast();
    if (lines.isEmpty())
        return false;
    const auto text = [](QByteArray line) {
        if (line.endsWith('\r'))
            line.chop(1);
        return QString::fromUtf8(line);
    };
    const QStringList header = text(lines.first()).split(u'\t');
    if (header.size() != 5 || header[0] != kMagic || header[1] != kVersion)
        return false;
    JournalContents out;
    out.fileName = header[2];
    out.baseFile = header[3];
    out.baseCount = header[4].toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        JournalEntry entry;
        if (!parseEntry(text(lines[i]), entry))
            break;
        out.entries.append(entry);
    }
    contents = out;
    return true;
}

JournalReplay RecordJournal::replay(const JournalContents& contents, const RecordRows* base)
{
    struct Row {
        QStringList fields;
        bool rare = false;
        bool changed = false;
        bool fromBase = false;
    };
    // Rows of the base file that could not be read stay empty places, so that row numbers still agree.
    std::vector<std::optional<Row>> rows;
    JournalReplay out;
    out.usedBase = base && base->count() == contents.baseCount;
    for (int i = 0; i < contents.baseCount; ++i) {
        if (out.usedBase)
            rows.push_back(Row{base->line(i).split(u'\t'), base->isRare(i), false, true});
        else
            rows.push_back(std::nullopt);
    }
    for (const JournalEntry& e : contents.entries) {
        if (!out.first.isValid())
            out.first = e.when;
        out.last = e.when;
        switch (e.kind) {
        case JournalEntry::Add:
            rows.push_back(Row{e.fields, e.rare, true, false});
            break;
        case JournalEntry::Edit:
            if (e.row >= 0 && size_t(e.row) < rows.size() && rows[size_t(e.row)]) {
                rows[size_t(e.row)]->fields[e.col] = e.text;
                rows[size_t(e.row)]->changed = true;
            }
            break;
        case JournalEntry::Delete:
            for (int row = std::min(e.lastRow, int(rows.size()) - 1); row >= std::max(e.row, 0); --row) {
                if (!rows[size_t(row)] || rows[size_t(row)]->fromBase)
                    ++out.deleted;
                rows.erase(rows.begin() + row);
            }
            break;
        }
    }
    for (const auto& row : rows) {
        if (!row)
            continue;
        out.rows.append(row->fields, row->rare);
        if (row->changed)
            ++out.changed;
    }
    return out;
}

} // namespace mera
