#include "library/LibraryRows.h"

#include "records/Cp1252.h"
#include "records/MonthFile.h"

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
    quint32 ends[kFields];
    const int held = RecordRows::fieldEnds(line.data(), line.size(), n, ends);
    qsizetype from = 0;
    for (int col = 0; col < n; ++col) {
        if (col < held) {
            fields[col] = line.sliced(from, qsizetype(ends[col]) - from);
            from = qsizetype(ends[col]) + 1;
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
    quint32 ends[kFields];
    const int held = RecordRows::fieldEnds(line.data(), line.size(), col + 1, ends);
    if (held <= col) {
        bytes = QByteArrayView();
        return true;
    }
    const qsizetype from = col == 0 ? 0 : qsizetype(ends[col - 1]) + 1;
    bytes = line.sliced(from, qsizetype(ends[col]) - from);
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
