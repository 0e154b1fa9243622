#include "records/MonthFile.h"

#include "records/Cp1252.h"
#include "records/TextFile.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace mera {

QString MakeFileName(const QString& user, const QString& month, const QString& year)
{
    return user + u'_' + month + u'_' + year + QStringLiteral(".tsv");
}

QByteArray gridFileBytes(const RecordStore& grid, int firstRow, QChar separator)
{
    const RecordRows& rows = grid.rows();
    const int first = std::max(firstRow, 0);
    QByteArray out;
    // Sized from the first record so that a large save does not keep regrowing.
    if (rows.count() > 0)
        out.reserve(qsizetype(rows.count()) * (rows.line(0).size() + 16));
    for (int row = first; row <= rows.count(); ++row) {
        if (row > first)
            out.append("\r\n", 2);
        if (row == 0)
            out += toCp1252(grid.header().join(separator));
        else
            rows.appendEncodedLine(row - 1, separator, out);
    }
    return out;
}

bool WriteGridToFile(const RecordStore& grid, int firstRow, const QString& fName, int mode, QChar separator)
{
    if (mode != 1 && mode != 2)
        return false;
    if (mode == 2)
        return writeEncodedTextFile(gridFileBytes(grid, firstRow, separator), fName, false);
    // Replacing goes out in pieces: a second copy of a large set is never built in memory.
    return replaceEncodedTextFile(
        [&](QIODevice& file) {
            const RecordRows& rows = grid.rows();
            const int first = std::max(firstRow, 0);
            constexpr qsizetype kPiece = 256 * 1024;
            QByteArray piece;
            piece.reserve(kPiece + 4096);
            for (int row = first; row <= rows.count(); ++row) {
                if (row > first)
                    piece.append("\r\n", 2);
                if (row == 0)
                    piece += toCp1252(grid.header().join(separator));
                else
                    rows.appendEncodedLine(row - 1, separator, piece);
                if (piece.size() >= kPiece || row == rows.count()) {
                    if (file.write(piece) != piece.size())
                        return false;
                    piece.resize(0);
                }
            }
            return true;
        },
        fName);
}

SaveResult SaveRecords(const RecordStore& grid, const QString& fName)
{
    if (grid.count() == 0)
        return SaveResult::Empty;
    return WriteGridToFile(grid, 0, fName, 1, u'\t') ? SaveResult::Saved : SaveResult::Failed;
}

bool mergeWithFile(const RecordStore& grid, const QString& fName, RecordStore& merged)
{
    RecordStore file;
    if (!readRecordFile(file, fName))
        return false;
    for (int row = 0; row < grid.count(); ++row) {
        const QStringList fields = grid.line(row).split(u'\t');
        if (!file.RecordExists(fields))
            file.append(fields, grid.isRare(row));
    }
    merged.replaceRecords(file.rows());
    merged.applyHeaderFormat(grid.header().join(u'|'));
    return true;
}

RecordRows parseRecordFile(QByteArrayView bytes)
{
    RecordRows rows;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    // Sized once: growing a large list step by step would hold two copies of it for a moment.
    rows.reserve(int(std::count(p, end, '\n')) + 1);
    bool first = true;
    while (p < end) {
        // Files are written with CR LF, but an editor or spreadsheet may save LF or a lone CR: all three end a line.
        const char* eol = p;
        while (eol < end && *eol != '\r' && *eol != '\n')
            ++eol;
        const QByteArrayView line(p, eol - p);
        p = eol;
        if (p < end)
            p += (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
        if (first) {
            first = false;
            continue;
        }
        if (line.isEmpty() || line.startsWith("Vernac"))
            continue;
        rows.appendFileLine(line);
    }
    return rows;
}

bool readRecordFile(RecordStore& grid, const QString& fName)
{
    QString path = fName;
    if (path.endsWith(QStringLiteral("\r\n")))
        path.chop(2);
    QByteArray bytes;
    if (!readTextFileBytes(path, bytes))
        return false;
    RecordRows rows = parseRecordFile(bytes);
    bytes = QByteArray(); // the file's bytes go before the old records are let go and the new indexed
    grid.replaceRecords(std::move(rows));
    return true;
}

QString GetFilenameFromPath(const QString& path, bool keepExtension)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    QString name = path.mid(cut + 1);
    if (!keepExtension) {
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot >= 0)
            name.truncate(dot);
    }
    return name;
}

bool SplitFileName(const QString& fName, QString& period, QString& month, QString& year)
{
    QString name = GetFilenameFromPath(fName, true);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    const QStringList parts = name.split(u'_');
    if (parts.size() == 3) {
        period.clear();
        month = parts[1];
        year = parts[2];
        return true;
    }
    if (parts.size() == 4) {
        period = parts[1];
        month = parts[2];
        year = parts[3];
        return true;
    }
    return false;
}

} // namespace mera
