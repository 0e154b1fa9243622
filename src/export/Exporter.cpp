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

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <thread>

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

// A CSV export's rows, built in chunks on two threads (the even chunks here, the odd ones on a helper) and written
// here in order, so that the file is the same whichever thread built which part.
class CsvChunks {
public:
    struct Item {
        const RecordRows* records;
        int row;
    };
    struct Chunk {
        std::string text;
        std::vector<std::pair<QUuid, size_t>> ids; // Darwin Core: each row's ID and where its line starts
    };

    CsvChunks(const std::vector<ExportSource>& sources, ExportFormat format, const DatasetInfo& dataset,
              const SensitiveSpecies* sensitive, int chunkRows)
        : m_format(format)
        , m_chunkRows(std::max(1, chunkRows))
        , m_layouts{ExportLayout(format, dataset, sensitive), ExportLayout(format, dataset, sensitive)}
    {
        m_items.reserve(size_t(recordCount(sources)));
        forEachRecord(sources, [&](const RecordRows& records, int row) { m_items.push_back({&records, row}); });
        m_chunks = int((m_items.size() + size_t(m_chunkRows) - 1) / size_t(m_chunkRows));
    }

    QStringList headings() const { return m_layouts[0].headings(); }

    // Hands each chunk in order to take(chunk), which returns false to stop.
    template <typename Take> bool run(Take take)
    {
        if (m_chunks > 1)
            m_helper = std::thread([this] { helperLoop(); });
        bool ok = true;
        Chunk mine;
        for (int c = 0; ok && c < m_chunks; c += 2) {
            build(0, c, mine);
            if (c > 0)
                ok = takeHelpers(c - 1, take);
            ok = ok && take(mine);
            if (ok && c + 1 == m_chunks - 1)
                ok = takeHelpers(c + 1, take);
        }
        finish();
        return ok;
    }

    ExportNotes notes()
    {
        ExportLayout& all = m_layouts[0];
        all.addNotes(m_layouts[1].notes());
        return all.notes();
    }
    // For a later copy of a record, its own ID in place of its first copy's.
    QUuid copyId(int item, int copy)
    {
        return m_layouts[0].copyId(*m_items[size_t(item)].records, m_items[size_t(item)].row, copy);
    }
    int items() const { return int(m_items.size()); }

private:
    static constexpr int kSlots = 2; // chunks the helper may have built ahead of the writing

    void build(int worker, int chunk, Chunk& out)
    {
        ExportLayout& layout = m_layouts[size_t(worker)];
        out.text.clear();
        out.ids.clear();
        const size_t from = size_t(chunk) * size_t(m_chunkRows);
        const size_t to = std::min(m_items.size(), from + size_t(m_chunkRows));
        layout.startAt(int(from) + 1);
        for (size_t i = from; i < to; ++i) {
            const size_t start = out.text.size();
            layout.appendCsvRow(*m_items[i].records, m_items[i].row, out.text);
            if (m_format == ExportFormat::DarwinCore)
                out.ids.emplace_back(layout.lastId(), start);
        }
    }

    void helperLoop()
    {
        for (int c = 1; c < m_chunks; c += 2) {
            Chunk& slot = m_slots[size_t(c / 2) % kSlots];
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [&] { return m_stop || m_taken >= c - 2 * kSlots; });
                if (m_stop)
                    return;
            }
            build(1, c, slot);
            {
                const std::lock_guard lock(m_mutex);
                m_built = c;
            }
            m_changed.notify_all();
        }
    }

    template <typename Take> bool takeHelpers(int chunk, Take take)
    {
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_built >= chunk; });
        }
        const bool ok = take(m_slots[size_t(chunk / 2) % kSlots]);
        {
            const std::lock_guard lock(m_mutex);
            m_taken = chunk;
        }
        m_changed.notify_all();
        return ok;
    }

    void finish()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        if (m_helper.joinable())
            m_helper.join();
    }

    ExportFormat m_format;
    int m_chunkRows;
    std::vector<Item> m_items;
    int m_chunks = 0;
    std::array<ExportLayout, 2> m_layouts; // one a thread: each keeps what it has worked out
    std::array<Chunk, kSlots> m_slots;
    std::thread m_helper;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_built = -1; // the last chunk the helper built
    int m_taken = -1; // the last of the helper's chunks written
    bool m_stop = false;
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
