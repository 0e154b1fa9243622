#include "export/Exporter.h"

#include "export/CsvWriter.h"
#include "export/ExportRow.h"
#include "export/RecordId.h"
#include "export/XlsxWriter.h"
#include "records/RecordStore.h"
#include "records/TextFile.h"

#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>

namespace mera {

namespace {

constexpr qsizetype kPiece = 256 * 1024;
// Records a CSV chunk holds: a few hundred kilobytes, written at once.
constexpr int kChunkRows = 2048;

template <typename Visit>
void forEachRecord(const std::vector<ExportSource>& sources, Visit visit)
{
    for (const ExportSource& source : sources) {
        if (!source.records)
            continue;
        if (source.all) {
            for (int row = 0; row < source.records->count(); ++row)
                visit(*source.records, row);
        } else {
            for (int row : source.rows)
                visit(*source.records, row);
        }
    }
}

int recordCount(const std::vector<ExportSource>& sources)
{
    int count = 0;
    for (const ExportSource& source : sources) {
        if (source.records)
            count += source.all ? source.records->count() : int(source.rows.size());
    }
    return count;
}

ExportStatus statusOf(ReplaceFault fault)
{
    switch (fault) {
    case ReplaceFault::None:
        return ExportStatus::Written;
    case ReplaceFault::Open:
        return ExportStatus::CannotCreate;
    case ReplaceFault::Write:
        return ExportStatus::WriteFailed;
    case ReplaceFault::Rename:
        return ExportStatus::InUse;
    }
    return ExportStatus::WriteFailed;
}

bool write(QIODevice& file, const std::string& bytes)
{
    return file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

// A CSV export's rows, built in chunks by two threads (this one and a helper, each taking the next chunk when free)
// and written by this one in order, so that the file is the same whichever thread built which part.
class CsvChunks {
public:
    struct Item {
        const RecordRows* records;
        int row;
    };
    struct Chunk {
        std::string text;
        std::vector<std::pair<QUuid, size_t>> ids; // Darwin Core: each row's ID and where its line starts
        bool built = false;
    };

    CsvChunks(const std::vector<ExportSource>& sources, ExportFormat format, const DatasetInfo& dataset,
              const SensitiveSpecies* sensitive, int chunkRows)
        : m_format(format)
        , m_chunkRows(std::max(1, chunkRows))
        , m_layouts{ExportLayout(format, dataset, sensitive), ExportLayout(format, dataset, sensitive)}
    {
        for (ExportLayout& layout : m_layouts)
            layout.sharePositions(&m_positions);
        m_items.reserve(size_t(recordCount(sources)));
        forEachRecord(sources, [&](const RecordRows& records, int row) { m_items.push_back({&records, row}); });
        m_chunks = int((m_items.size() + size_t(m_chunkRows) - 1) / size_t(m_chunkRows));
    }

    QStringList headings() const { return m_layouts[0].headings(); }

    // Hands each chunk in order to take(chunk), which returns false to stop.
    template <typename Take> bool run(Take take)
    {
        // A pooled thread, kept from one export to the next with what it has set up (the datum change for
        // positions); where none is free, this thread builds every chunk.
        const bool helped = m_chunks > 1 && QThreadPool::globalInstance()->tryStart([this] {
            while (buildNext(1, false)) {
            }
            // Told under the lock: once it is let go, this may be gone.
            const std::lock_guard lock(m_mutex);
            m_helperDone = true;
            m_changed.notify_all();
        });
        bool ok = true;
        while (ok && m_written < m_chunks) {
            Chunk& next = m_slots[size_t(m_written) % kSlots];
            bool ready;
            {
                const std::lock_guard lock(m_mutex);
                ready = next.built;
            }
            // Writing comes first, so that the helper always has a free slot; else this thread builds too.
            if (!ready && buildNext(0, true))
                continue;
            if (!ready) {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [&] { return next.built; });
            }
            ok = take(next);
            {
                const std::lock_guard lock(m_mutex);
                next.built = false;
                ++m_written;
            }
            m_changed.notify_all();
        }
        {
            std::unique_lock lock(m_mutex);
            m_stop = true;
            m_changed.notify_all();
            m_changed.wait(lock, [&] { return !helped || m_helperDone; });
        }
        return ok;
    }

    ExportNotes notes()
    {
        ExportLayout& all = m_layouts[0];
        all.addNotes(m_layouts[1].notes());
        return all.notes();
    }
    // For a later copy of a record, its own ID in place of its first copy's. On the writing thread only.
    QUuid copyId(int item, int copy)
    {
        return m_layouts[0].copyId(*m_items[size_t(item)].records, m_items[size_t(item)].row, copy);
    }
    int items() const { return int(m_items.size()); }

private:
    static constexpr int kSlots = 4; // chunks built ahead of the writing, at most

    // Builds the next chunk not yet taken, when its slot is free; the writer asks without waiting. False when
    // there is none to build (or, without waiting, none now).
    bool buildNext(int worker, bool now)
    {
        int chunk;
        {
            std::unique_lock lock(m_mutex);
            const auto free = [&] { return m_stop || m_next >= m_chunks || m_next < m_written + kSlots; };
            if (now && !free())
                return false;
            m_changed.wait(lock, free);
            if (m_stop || m_next >= m_chunks)
                return false;
            chunk = m_next++;
        }
        Chunk& out = m_slots[size_t(chunk) % kSlots];
        build(worker, chunk, out);
        {
            const std::lock_guard lock(m_mutex);
            out.built = true;
        }
        m_changed.notify_all();
        return true;
    }

    void build(int worker, int chunk, Chunk& out)
    {
        ExportLayout& layout = m_layouts[size_t(worker)];
        out.text.clear();
        out.ids.clear();
        const size_t from = size_t(chunk) * size_t(m_chunkRows);
        const size_t to = std::min(m_items.size(), from + size_t(m_chunkRows));
        layout.startAt(int(from) + 1);
        // Rows that follow one another in one set are walked in order, a block of the set at a time.
        for (size_t i = from; i < to;) {
            const RecordRows& records = *m_items[i].records;
            size_t next = i + 1;
            while (next < to && m_items[next].records == &records && m_items[next].row == m_items[next - 1].row + 1)
                ++next;
            records.forEachLine(m_items[i].row, m_items[next - 1].row + 1,
                                [&](int row, const char* line, const quint32* ends, int fields) {
                                    const size_t start = out.text.size();
                                    layout.appendCsvRow(records, row, line, ends, fields, out.text);
                                    if (m_format == ExportFormat::DarwinCore)
                                        out.ids.emplace_back(layout.lastId(), start);
                                });
            i = next;
        }
    }

    ExportFormat m_format;
    int m_chunkRows;
    std::vector<Item> m_items;
    int m_chunks = 0;
    ExportLayout::SharedPositions m_positions;
    std::array<ExportLayout, 2> m_layouts; // one a thread: each keeps what it has worked out
    std::array<Chunk, kSlots> m_slots;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_next = 0;    // the next chunk to build
    int m_written = 0; // chunks written so far
    bool m_stop = false;
    bool m_helperDone = false;
};

ExportStatus writeCsv(CsvChunks& chunks, ExportFormat format, const QString& target)
{
    IdCopies copies(format == ExportFormat::DarwinCore ? chunks.items() : 0);
    int item = 0;
    std::string id;
    return statusOf(replaceFile(
        [&](QIODevice& file) {
            std::string header;
            appendCsvHeader(chunks.headings(), header);
            if (!write(file, header))
                return false;
            return chunks.run([&](CsvChunks::Chunk& chunk) {
                for (const auto& entry : chunk.ids)
                    copies.prefetch(entry.first);
                // A record met again takes its copy's ID, written over its first copy's (both are 36 letters).
                for (const auto& [rowId, at] : chunk.ids) {
                    const int copy = copies.copyOf(rowId);
                    if (copy > 1) {
                        id.clear();
                        RecordIdMaker::appendText(chunks.copyId(item, copy), id);
                        chunk.text.replace(at, id.size(), id);
                    }
                    ++item;
                }
                return write(file, chunk.text);
            });
        },
        target));
}

// The workbook is built in a private temporary folder, then copied over the target as any other file is.
ExportStatus writeWorkbook(const std::vector<ExportSource>& sources, ExportLayout& layout, const QString& target)
{
    if (!XlsxWriter::libraryError().isEmpty())
        return ExportStatus::NoWorkbookLibrary;
    QTemporaryDir work;
    if (!work.isValid())
        return ExportStatus::WriteFailed;
    const QString built = work.filePath(QStringLiteral("export.xlsx"));
    {
        XlsxWriter book(built, work.path());
        if (!book.isOpen())
            return ExportStatus::WriteFailed;
        book.writeHeader(layout.headings());
        ExportRow row;
        forEachRecord(sources, [&](const RecordRows& records, int i) {
            layout.buildRow(records, i, row);
            book.writeRow(row);
        });
        if (!book.close())
            return ExportStatus::WriteFailed;
    }
    QFile file(built);
    if (!file.open(QIODevice::ReadOnly))
        return ExportStatus::WriteFailed;
    return statusOf(replaceFile(
        [&](QIODevice& out) {
            while (!file.atEnd()) {
                const QByteArray piece = file.read(kPiece);
                if (piece.isEmpty() || out.write(piece) != piece.size())
                    return false;
            }
            return true;
        },
        target));
}

} // namespace

ExportSource recordsInRange(const RecordRows& records, const QDate& from, const QDate& to)
{
    ExportSource source;
    source.records = &records;
    source.all = false;
    for (int i = 0; i < records.count(); ++i) {
        const QDate date = exportRecordDate(records, i);
        if (!date.isValid() || (from.isValid() && date < from) || (to.isValid() && date > to))
            continue;
        source.rows.push_back(i);
    }
    return source;
}

ExportResult exportRecords(const std::vector<ExportSource>& sources, ExportFormat format, const DatasetInfo& dataset,
                           const SensitiveSpecies* sensitive, const QString& target, int chunkRows)
{
    ExportResult result;
    const int count = recordCount(sources);
    if (count == 0)
        return result;
    if (exportsWorkbook(format)) {
        ExportLayout layout(format, dataset, sensitive);
        result.status = writeWorkbook(sources, layout, target);
        result.notes = layout.notes();
        return result;
    }
    CsvChunks chunks(sources, format, dataset, sensitive, chunkRows);
    result.status = writeCsv(chunks, format, target);
    result.notes = chunks.notes();
    return result;
}

ExportResult exportRecords(const std::vector<ExportSource>& sources, ExportFormat format, const DatasetInfo& dataset,
                           const SensitiveSpecies* sensitive, const QString& target)
{
    return exportRecords(sources, format, dataset, sensitive, target, kChunkRows);
}

} // namespace mera
