#include "records/MonthFile.h"

#include "records/Cp1252.h"
#include "records/FileIdentity.h"
#include "records/TextFile.h"

#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace mera {

QString MakeFileName(const QString& user, const QString& month, const QString& year)
{
    return user + u'_' + month + u'_' + year + QStringLiteral(".tsv");
}

void forEachGridPiece(const RecordStore& grid, int firstRow, QChar separator,
                      const std::function<bool(QByteArrayView)>& take)
{
    const RecordRows& rows = grid.rows();
    const int first = std::max(firstRow, 0);
    constexpr qsizetype kPiece = 256 * 1024;
    QByteArray piece;
    piece.reserve(kPiece + 4096);
    for (int row = first; row <= rows.count(); ++row) {
        if (row > first)
            piece.append("\r\n", 2);
        QByteArrayView run;
        if (row == 0) {
            piece += toCp1252(grid.header().join(separator));
        } else if (const int n = separator == u'\t' ? rows.fileRun(row - 1, rows.count(), run) : 0) {
            // Records still as the file holds them go out as the file's own bytes, one copy for many lines,
            // in the same pieces as the rest.
            row += n - 1;
            while (piece.size() + run.size() >= kPiece) {
                const qsizetype part = std::max<qsizetype>(kPiece - piece.size(), 0);
                piece.append(run.data(), part);
                run = run.sliced(part);
                if (!take(piece))
                    return;
                piece.resize(0);
            }
            piece.append(run.data(), run.size());
        } else {
            rows.appendEncodedLine(row - 1, separator, piece);
        }
        if (!piece.isEmpty() && (piece.size() >= kPiece || row == rows.count())) {
            if (!take(piece))
                return;
            piece.resize(0);
        }
    }
}

QByteArray gridFileBytes(const RecordStore& grid, int firstRow, QChar separator)
{
    QByteArray out;
    forEachGridPiece(grid, firstRow, separator, [&](QByteArrayView piece) {
        out += piece;
        return true;
    });
    return out;
}

FileIdentity savedFileIdentity(const RecordStore& grid)
{
    ContentHasher hasher;
    forEachGridPiece(grid, 0, u'\t', [&](QByteArrayView piece) {
        hasher.add(piece);
        return true;
    });
    hasher.add("\r\n");
    return hasher.identity();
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
            bool written = true;
            forEachGridPiece(grid, firstRow, separator, [&](QByteArrayView piece) {
                written = file.write(piece.data(), piece.size()) == piece.size();
                return written;
            });
            return written;
        },
        fName);
}

bool saveRecordFile(const RecordStore& grid, const QString& fName,
                    const std::function<void(const FileIdentity&)>& beforeReplacing)
{
    // The bytes are hashed as they go out: the identity costs no second pass over the records.
    return replaceEncodedTextFile(
        [&](QIODevice& file) {
            ContentHasher hasher;
            bool written = true;
            forEachGridPiece(grid, 0, u'\t', [&](QByteArrayView piece) {
                hasher.add(piece);
                written = file.write(piece.data(), piece.size()) == piece.size();
                return written;
            });
            if (written) {
                hasher.add("\r\n"); // the line break replaceEncodedTextFile ends the file with
                beforeReplacing(hasher.identity());
            }
            return written;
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

namespace {
const QByteArray& headerLine()
{
    static const QByteArray line = RecordStore::defaultHeader().join(u'\t').toLatin1();
    return line;
}

// Splits text at CR LF, lone LF and lone CR, and hands each line to take(line, number, ended) where
// ended is false for a last line that has no break after it.
template <typename Char, typename Take> void splitLines(const Char* p, const Char* const end, Take take)
{
    int number = 0;
    // Byte files: the next CR and the next LF are each searched for again only once passed, so a file
    // with only one kind of line end is not searched to its end for the other kind on every line.
    [[maybe_unused]] const Char* nextCr = nullptr;
    [[maybe_unused]] const Char* nextLf = nullptr;
    [[maybe_unused]] const auto find = [&](const Char*& cached, char c) {
        if (cached != end && (!cached || cached < p)) {
            const auto* found = static_cast<const Char*>(std::memchr(p, c, size_t(end - p)));
            cached = found ? found : end;
        }
        return cached;
    };
    while (p < end) {
        const Char* eol = p;
        if constexpr (sizeof(Char) == 1) {
            eol = std::min(find(nextCr, '\r'), find(nextLf, '\n'));
        } else {
            while (eol < end && *eol != Char(u'\r') && *eol != Char(u'\n'))
                ++eol;
        }
        const Char* next = eol;
        if (eol < end)
            next = (*eol == Char(u'\r') && eol + 1 < end && eol[1] == Char(u'\n')) ? eol + 2 : eol + 1;
        take(p, eol, ++number, eol < end);
        p = next;
    }
}

bool isHeaderLine(QByteArrayView line)
{
    return line == QByteArrayView(headerLine());
}

bool isHeaderLine(QStringView line)
{
    return line == QLatin1StringView(headerLine());
}

enum class Encoding { Cp1252, Utf8, Utf16LE, Utf16BE };

Encoding encodingOf(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Encoding::Utf8;
    if (bytes.startsWith("\xFF\xFE"))
        return Encoding::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return Encoding::Utf16BE;
    return Encoding::Cp1252;
}

QString decodeMarked(QByteArrayView bytes, Encoding encoding)
{
    if (encoding == Encoding::Utf8)
        return QString::fromUtf8(bytes.sliced(3));
    QString text;
    const QByteArrayView body = bytes.sliced(2);
    text.resize(body.size() / 2);
    const auto* src = reinterpret_cast<const uchar*>(body.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const uchar a = src[2 * i];
        const uchar b = src[2 * i + 1];
        text[i] = QChar(encoding == Encoding::Utf16LE ? char16_t(a | (b << 8)) : char16_t((a << 8) | b));
    }
    return text;
}
} // namespace

namespace {
// Splits text at CR LF only: a lone CR or LF stays inside its line.
template <typename Char, typename Take> void splitCrLfLines(const Char* p, const Char* const end, Take take)
{
    int number = 0;
    while (p < end) {
        const Char* eol = end;
        for (const Char* from = p; from < end;) {
            const Char* lf = from;
            if constexpr (sizeof(Char) == 1) {
                lf = static_cast<const Char*>(std::memchr(from, '\n', size_t(end - from)));
                if (!lf)
                    break;
            } else {
                while (lf < end && *lf != Char(u'\n'))
                    ++lf;
                if (lf == end)
                    break;
            }
            if (lf > p && lf[-1] == Char(u'\r')) {
                eol = lf - 1;
                break;
            }
            from = lf + 1;
        }
        take(p, eol, ++number, eol < end);
        p = eol < end ? eol + 2 : end;
    }
}

// Lines are decided once for the whole file: a file with CR LF anywhere ends its lines at CR LF alone.
template <typename Char, typename Take> void splitFileLines(const Char* p, const Char* const end, bool crLf, Take take)
{
    if (crLf)
        splitCrLfLines(p, end, take);
    else
        splitLines(p, end, take);
}

bool hasLoneBreak(QByteArrayView line)
{
    return line.contains('\r') || line.contains('\n');
}

bool hasNul(QByteArrayView line)
{
    return line.contains('\0');
}

bool hasNul(QStringView line)
{
    return line.contains(QChar(u'\0'));
}

// A heading line begins "Vernacular", whatever the rest of it holds.
bool looksLikeHeader(QByteArrayView line)
{
    const qsizetype tab = line.indexOf('\t');
    return QLatin1StringView(line.first(tab < 0 ? line.size() : tab))
               .compare(QLatin1StringView("Vernacular"), Qt::CaseInsensitive) == 0;
}

bool looksLikeHeader(QStringView line)
{
    const qsizetype tab = line.indexOf(u'\t');
    return line.first(tab < 0 ? line.size() : tab).compare(QLatin1StringView("Vernacular"), Qt::CaseInsensitive) == 0;
}

bool hasAllFields(QByteArrayView line)
{
    return line.count('\t') == RecordRows::kFields - 1;
}

bool hasAllFields(QStringView line)
{
    return line.count(u'\t') == RecordRows::kFields - 1;
}

// owner, when given, holds bytes: the records refer to it instead of to a copy.
ParsedRecordFile parse(QByteArrayView bytes, const QByteArray* owner)
{
    ParsedRecordFile result;
    RecordFileNotes& notes = result.notes;
    bool otherText = false;   // a line that is neither empty nor the header
    bool firstIsText = false; // an undamaged first line that is not a heading
    bool wholeRecord = false; // a record line with all fourteen fields
    // Every line is looked at: a damaged one (a NUL, or longer than any record) is left out and reported.
    const auto take = [&](auto line, int number, bool ended, auto keep) {
        const bool damaged = line.size() > kLongestRecordLine || hasNul(line);
        if (number == 1 && !damaged && !line.isEmpty() && !looksLikeHeader(line))
            firstIsText = true;
        const bool kept = number > 1 && !damaged && !line.isEmpty() && !isHeaderLine(line);
        if (!line.isEmpty() && !isHeaderLine(line))
            otherText = true;
        if (damaged && number > 1)
            notes.damagedLines.append(number);
        if (kept) {
            wholeRecord = wholeRecord || hasAllFields(line);
            keep(line, number);
        }
        notes.partialLine = (!ended && kept) ? number : 0;
    };

    const Encoding encoding = encodingOf(bytes);
    if (encoding == Encoding::Cp1252) {
        // Sized once: growing a large list step by step would hold two copies of it for a moment.
        const char* const end = bytes.data() + bytes.size();
        int lines = 1;
        for (const char* p = bytes.data();
             p != end && (p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)))); ++p)
            ++lines;
        result.rows.reserve(lines);
        // The records keep the file's bytes (one block, not one copy a line) and refer to them.
        const QByteArray kept = owner ? *owner : bytes.toByteArray();
        result.rows.keepFileBytes(kept);
        bytes = QByteArrayView(kept);
        const bool crLf = bytes.contains(QByteArrayView("\r\n"));
        splitFileLines(bytes.data(), bytes.data() + bytes.size(), crLf,
                       [&](const char* from, const char* to, int n, bool ended) {
                           take(QByteArrayView(from, to - from), n, ended, [&](QByteArrayView line, int) {
                               if (hasLoneBreak(line)) // cleaned as a field is: the break becomes a space
                                   result.rows.appendTextLine(fromCp1252(line.toByteArray()));
                               else
                                   result.rows.appendFileLine(line);
                           });
                       });
    } else {
        const QString text = decodeMarked(bytes, encoding);
        const bool crLf = text.contains(QStringLiteral("\r\n"));
        splitFileLines(text.constData(), text.constData() + text.size(), crLf,
                       [&](const QChar* from, const QChar* to, int n, bool ended) {
                           take(QStringView(from, to - from), n, ended, [&](QStringView line, int number) {
                               QString record = line.toString();
                               record.replace(u'\r', u' ').replace(u'\n', u' ');
                               result.rows.appendTextLine(record);
                               // A save writes Windows-1252: letters it has not are changed then.
                               const QString saved = fromCp1252(toCp1252(record));
                               if (saved != record)
                                   notes.changedOnSave.append({number, record, saved});
                           });
                       });
    }
    // Text with no heading and no line shaped as a record is some other file, not records to load.
    notes.notMonthFile = firstIsText && !wholeRecord && result.rows.count() > 0;
    notes.noRecords = result.rows.count() == 0 && otherText;
    return result;
}
} // namespace

ParsedRecordFile parseRecordFile(QByteArrayView bytes)
{
    return parse(bytes, nullptr);
}

ParsedRecordFile parseRecordFile(const QByteArray& bytes)
{
    return parse(bytes, &bytes);
}

bool readRecordFile(RecordStore& grid, const QString& fName, RecordFileNotes* notes, FileIdentity* identity)
{
    QString path = fName;
    if (path.endsWith(QStringLiteral("\r\n")))
        path.chop(2);
    QByteArray bytes;
    if (notes)
        *notes = {};
    if (identity)
        *identity = {};
    const QFileInfo info(path);
    if (!readTextFileBytes(path, bytes))
        return false;
    // From the bytes in hand: reading a large file a second time costs as much as the read itself.
    if (identity && info.isFile()) {
        *identity = FileIdentity::ofBytes(bytes);
        identity->modified = info.lastModified();
    }
    ParsedRecordFile parsed = parseRecordFile(bytes);
    bytes = QByteArray(); // the records hold the file's bytes now
    if (notes)
        *notes = parsed.notes;
    // An unreadable file leaves the grid as it was: what it showed is not replaced by nothing.
    if (parsed.notes.noRecords || parsed.notes.notMonthFile)
        return false;
    grid.replaceRecords(std::move(parsed.rows));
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

QString noRecordsText(const QString& fName)
{
    return QStringLiteral("The File ") + GetFilenameFromPath(fName, true) +
           QStringLiteral(" Holds No Records this Program Can Read\r\n") +
           QStringLiteral("It May be Damaged, or Not a Records File\r\n") + QStringLiteral("It Has Been Left as it Is");
}

QString partialLineText(const QString& fName, int line)
{
    return QStringLiteral("The File ") + GetFilenameFromPath(fName, true) +
           QStringLiteral(" Ends Part Way Through Line ") + QString::number(line) + QStringLiteral("\r\n") +
           QStringLiteral("That Record Has Been Kept as it Stands; Please Check it");
}

} // namespace mera
