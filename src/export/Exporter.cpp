#include "export/Exporter.h"

#include "export/CsvWriter.h"
#include "export/ExportRow.h"
#include "export/XlsxWriter.h"
#include "records/RecordStore.h"
#include "records/TextFile.h"

#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>


namespace mera {

namespace {

constexpr qsizetype kPiece = 256 * 1024;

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

ExportStatus writeCsv(const std::vector<ExportSource>& sources, ExportLayout& layout, const QString& target)
{
    return statusOf(replaceFile(
        [&](QIODevice& file) {
            std::string piece;
            piece.reserve(kPiece + 64 * 1024);
            appendCsvHeader(layout.headings(), piece);
            ExportRow row;
            bool ok = true;
            forEachRecord(sources, [&](const RecordRows& records, int i) {
                if (!ok)
                    return;
                layout.buildRow(records, i, row);
                appendCsvRow(row, piece);
                if (piece.size() >= size_t(kPiece)) {
                    ok = write(file, piece);
                    piece.clear();
                }
            });
            return ok && write(file, piece);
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
                           const SensitiveSpecies* sensitive, const QString& target)
{
    ExportResult result;
    const int count = recordCount(sources);
    if (count == 0)
        return result;
    ExportLayout layout(format, dataset, sensitive);
    layout.reserve(count);
    result.status = exportsWorkbook(format) ? writeWorkbook(sources, layout, target) : writeCsv(sources, layout, target);
    result.notes = layout.notes();
    return result;
}

} // namespace mera
