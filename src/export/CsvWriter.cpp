#include "export/CsvWriter.h"

#include "export/ExportRow.h"
#include "export/FormulaGuard.h"

#include <array>
#include <cstring>

namespace mera {

namespace {
// The Windows-1252 bytes that go into a CSV field as they stand: not those CSV quotes for, nor those that take
// more than one byte in UTF-8.
struct Plain {
    std::array<bool, 256> byte{};
    Plain()
    {
        for (int c = 0; c < 128; ++c)
            byte[size_t(c)] = c != ',' && c != '"' && c != '\r' && c != '\n';
    }
};
const Plain kPlain;

// Eight bytes at a time: 0x80 in each byte of x that is zero, exactly, and nothing in the others.
quint64 zeroBytes(quint64 x)
{
    constexpr quint64 kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}
constexpr quint64 every(char c)
{
    return 0x0101010101010101ULL * uchar(c);
}
} // namespace

bool appendPlainFields(QByteArrayView cp1252, std::string& out)
{
    const size_t from = out.size();
    out.append(cp1252.data(), size_t(cp1252.size()));
    char* p = out.data() + from;
    char* end = out.data() + out.size();
    quint64 bad = 0;
    for (; end - p >= 8; p += 8) {
        quint64 x;
        std::memcpy(&x, p, 8);
        bad |= x | zeroBytes(x ^ every(',')) | zeroBytes(x ^ every('"')) | zeroBytes(x ^ every('\r')) |
               zeroBytes(x ^ every('\n'));
        // A tab's byte gets the difference to a comma added; no other byte changes.
        x += (zeroBytes(x ^ every('\t')) >> 7) * quint64(',' - '\t');
        std::memcpy(p, &x, 8);
    }
    for (; p < end; ++p) {
        if (!kPlain.byte[uchar(*p)])
            bad = every(char(0x80));
        else if (*p == '\t')
            *p = ',';
    }
    if (bad & every(char(0x80))) {
        out.resize(from);
        return false;
    }
    return true;
}

void appendCsvField(QByteArrayView text, bool inert, std::string& out)
{
    const char* p = text.data();
    const char* end = p + text.size();
    bool quote = false;
    for (const char* c = p; c < end; ++c) {
        if (*c == ',' || *c == '"' || *c == '\r' || *c == '\n') {
            quote = true;
            break;
        }
    }
    if (!quote) {
        if (inert)
            out.push_back('\'');
        out.append(p, size_t(end - p));
        return;
    }
    out.push_back('"');
    if (inert)
        out.push_back('\'');
    // Each quote doubled: the text goes over in runs that end just after one.
    while (p < end) {
        const char* q = static_cast<const char*>(std::memchr(p, '"', size_t(end - p)));
        if (!q) {
            out.append(p, size_t(end - p));
            break;
        }
        out.append(p, size_t(q + 1 - p));
        out.push_back('"');
        p = q + 1;
    }
    out.push_back('"');
}

void appendCsvCp1252Field(QByteArrayView cp1252, std::string& out, std::string& scratch)
{
    const char* p = cp1252.data();
    const char* end = p + cp1252.size();
    while (p < end && kPlain.byte[uchar(*p)])
        ++p;
    if (p == end) {
        if (readsAsFormula(cp1252))
            out.push_back('\'');
        out.append(cp1252.data(), size_t(cp1252.size()));
        return;
    }
    scratch.clear();
    ExportRow::appendCp1252AsUtf8(cp1252, scratch);
    const QByteArrayView utf8(scratch.data(), qsizetype(scratch.size()));
    appendCsvField(utf8, readsAsFormula(utf8), out);
}

void appendCsvHeader(const QStringList& headings, std::string& out)
{
    out.append("\xEF\xBB\xBF");
    for (qsizetype i = 0; i < headings.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        appendCsvField(headings[i].toUtf8(), false, out);
    }
    out.append("\r\n");
}

void appendCsvRow(const ExportRow& row, std::string& out)
{
    for (int i = 0; i < row.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        const ExportRow::Cell& cell = row.cell(i);
        appendCsvField(row.text(i), cell.kind == ExportRow::Kind::Text && cell.formulaLike, out);
    }
    out.append("\r\n");
}

} // namespace mera
