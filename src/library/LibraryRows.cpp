#include "library/LibraryRows.h"

#include "records/Cp1252.h"
#include "records/MonthFile.h"

#include <bit>
#include <cstring>
#include <limits>

namespace mera {

namespace {

const QByteArray& headerLine()
{
    static const QByteArray line = RecordStore::defaultHeader().join(u'\t').toLatin1();
    return line;
}

bool hasByte(const char* p, qsizetype size, char c)
{
    return size > 0 && std::memchr(p, c, size_t(size));
}

// Where the first n fields of a line end (a tab, or the line's end); returns how many the line holds, at most
// n. Eight bytes at a time: fields are short, and a search call for each would cost more than it finds.
int fieldEnds(const char* p, qsizetype size, int n, qsizetype* ends)
{
    int found = 0;
    qsizetype i = 0;
    constexpr quint64 kLow = 0x7F7F7F7F7F7F7F7FULL, kTabs = 0x0909090909090909ULL;
    for (; i + 8 <= size && found < n; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        const quint64 x = word ^ kTabs; // a tab becomes a zero byte
        quint64 zeros = ~(((x & kLow) + kLow) | x | kLow);
        while (zeros && found < n) {
            ends[found++] = i + (std::countr_zero(zeros) >> 3);
            zeros &= zeros - 1;
        }
    }
    for (; i < size && found < n; ++i) {
        if (p[i] == '\t')
            ends[found++] = i;
    }
    if (found < n)
        ends[found++] = size;
    return found;
}

} // namespace

LibraryRows::Read LibraryRows::read(QByteArray owner, char* data, qsizetype size)
{
    Read out;
    const QByteArrayView all(data, size);
    // Files in another encoding are rare: the reader's own rows keep them.
    if (all.startsWith("\xEF\xBB\xBF") || all.startsWith("\xFF\xFE") || all.startsWith("\xFE\xFF") ||
        size > qsizetype(std::numeric_limits<quint32>::max())) {
        ParsedRecordFile parsed = parseRecordFile(all);
        out.noRecords = parsed.notes.noRecords;
        out.rows.m_marked = std::make_unique<RecordRows>(std::move(parsed.rows));
        return out;
    }
    // Lines as the reader splits them: a file with CR LF anywhere ends its lines at CR LF alone, and a lone
    // CR or LF inside a line reads as a blank; other files end lines at CR or LF. The first line is the
    // header whatever it holds; empty lines, copies of the header and damaged lines are no records.
    const char* const begin = all.data();
    const char* const end = begin + all.size();
    const bool crLf = all.contains(QByteArrayView("\r\n"));
    qsizetype breaks = 1;
    for (const char* p = begin; p != end && (p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)))); ++p)
        ++breaks;
    std::vector<Line>& lines = out.rows.m_lines;
    lines.reserve(size_t(breaks));
    std::vector<size_t> loneBreaks; // lines holding a lone CR or LF
    const QByteArray& header = headerLine();
    bool otherText = false;
    int number = 0;
    const char* nextCr = nullptr;
    const char* nextLf = nullptr;
    const auto find = [&](const char*& cached, const char* from, char c) {
        if (cached != end && (!cached || cached < from)) {
            const auto* found = static_cast<const char*>(std::memchr(from, c, size_t(end - from)));
            cached = found ? found : end;
        }
        return cached;
    };
    for (const char* p = begin; p < end;) {
        const char* eol = end;
        bool lone = false;
        if (crLf) {
            for (const char* from = p; from < end;) {
                const char* lf = static_cast<const char*>(std::memchr(from, '\n', size_t(end - from)));
                if (!lf)
                    break;
                if (lf > p && lf[-1] == '\r') {
                    eol = lf - 1;
                    break;
                }
                lone = true;
                from = lf + 1;
            }
        } else {
            eol = std::min(find(nextCr, p, '\r'), find(nextLf, p, '\n'));
        }
        const qsizetype size = eol - p;
        ++number;
        const bool damaged = size > kLongestRecordLine || hasByte(p, size, '\0');
        const bool isHeader = QByteArrayView(p, size) == QByteArrayView(header);
        if (size > 0 && !isHeader) {
            otherText = true;
            if (number > 1 && !damaged) {
                if (crLf && (lone || hasByte(p, size, '\r')))
                    loneBreaks.push_back(lines.size());
                lines.push_back({quint32(p - begin), quint32(size)});
            }
        }
        p = eol == end ? end : eol + (crLf ? 2 : 1);
    }
    if (!loneBreaks.empty()) {
        for (size_t i : loneBreaks) {
            const Line& l = lines[i];
            for (char* c = data + l.start; c != data + l.start + l.size; ++c)
                if (*c == '\r' || *c == '\n')
                    *c = ' ';
        }
    }
    out.noRecords = lines.empty() && otherText;
    out.rows.m_owner = std::move(owner);
    out.rows.m_data = data;
    return out;
}

bool LibraryRows::leadingFields(int row, int n, QByteArrayView* fields) const
{
    if (m_marked) {
        for (int col = 0; col < n; ++col)
            if (!m_marked->fieldBytes(row, col, fields[col]))
                return false;
        return true;
    }
    const QByteArrayView line = lineOf(row);
    qsizetype ends[kFields];
    const int held = fieldEnds(line.data(), line.size(), n, ends);
    qsizetype from = 0;
    for (int col = 0; col < n; ++col) {
        if (col < held) {
            fields[col] = line.sliced(from, ends[col] - from);
            from = ends[col] + 1;
        } else {
            fields[col] = QByteArrayView();
        }
    }
    return true;
}

bool LibraryRows::fieldBytes(int row, int col, QByteArrayView& bytes) const
{
    if (m_marked)
        return m_marked->fieldBytes(row, col, bytes);
    const QByteArrayView line = lineOf(row);
    qsizetype ends[kFields];
    const int held = fieldEnds(line.data(), line.size(), col + 1, ends);
    if (held <= col) {
        bytes = QByteArrayView();
        return true;
    }
    const qsizetype from = col == 0 ? 0 : ends[col - 1] + 1;
    bytes = line.sliced(from, ends[col] - from);
    return true;
}

QString LibraryRows::field(int row, int col) const
{
    if (m_marked)
        return m_marked->field(row, col);
    QByteArrayView bytes;
    fieldBytes(row, col, bytes);
    return fromCp1252(QByteArray::fromRawData(bytes.data(), bytes.size()));
}

RecordRows LibraryRows::toRecordRows() const
{
    if (m_marked)
        return *m_marked;
    RecordRows rows;
    rows.reserve(count());
    rows.keepFileBytes(m_owner); // shared, not copied
    for (int row = 0; row < count(); ++row)
        rows.appendFileLine(lineOf(row));
    return rows;
}

} // namespace mera
