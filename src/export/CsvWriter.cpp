#include "export/CsvWriter.h"

#include "export/ExportRow.h"
#include "export/FormulaGuard.h"

#include <array>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace mera {

namespace {
// The Windows-1252 bytes that go into a CSV field as they stand: not those for which CSV quotes a field, nor those that
// take more than one byte in UTF-8.
struct Plain {
    std::array<bool, 256> byte{};
    Plain()
    {
        for (int c = 0; c < 128; ++c)
            byte[size_t(c)] = c != ',' && c != '"' && c != '\r' && c != '\n';
    }
};
const Plain kPlain;
} // namespace

char* writePlainFields(QByteArrayView cp1252, char* to)
{
    // Read from the source and written once: reading back bytes just copied would wait on their stores.
    const char* p = cp1252.data();
    const char* const end = p + cp1252.size();
    bool plain = true;
#ifdef __SSE2__
    if (end - p >= 16) {
        const __m128i comma = _mm_set1_epi8(',');
        const __m128i tab = _mm_set1_epi8('\t');
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        const auto pass = [&](const char* at, char* dest) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            const __m128i bad = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, comma), _mm_cmpeq_epi8(x, quote)),
                                             _mm_or_si128(_mm_cmpeq_epi8(x, cr), _mm_cmpeq_epi8(x, lf)));
            if (_mm_movemask_epi8(_mm_or_si128(bad, x)) != 0) // a byte from 0x80 up has its top bit set
                return false;
            const __m128i tabs = _mm_cmpeq_epi8(x, tab);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest),
                             _mm_or_si128(_mm_andnot_si128(tabs, x), _mm_and_si128(tabs, comma)));
            return true;
        };
        for (; plain && end - p >= 16; p += 16, to += 16)
            plain = pass(p, to);
        // The last few: the sixteen bytes that end the run, some of them done twice alike.
        if (plain && p < end) {
            plain = pass(end - 16, to + (end - 16 - p));
            to += end - p;
        }
        p = end;
    }
#endif
    for (; plain && p < end; ++p, ++to) {
        plain = kPlain.byte[uchar(*p)];
        *to = *p == '\t' ? ',' : *p;
    }
    return plain ? to : nullptr;
}

bool appendPlainFields(QByteArrayView cp1252, std::string& out)
{
    const size_t from = out.size();
    out.resize(from + size_t(cp1252.size()));
    char* const end = writePlainFields(cp1252, out.data() + from);
    if (!end)
        out.resize(from);
    return end != nullptr;
}

char* writeAsciiField(QByteArrayView cp1252, char* to)
{
    bool quote = false;
    for (char c : cp1252) {
        if (uchar(c) >= 0x80 || c == '"')
            return nullptr;
        quote = quote || c == ',' || c == '\r' || c == '\n';
    }
    if (quote)
        *to++ = '"';
    if (readsAsFormula(cp1252))
        *to++ = '\'';
    std::memcpy(to, cp1252.data(), size_t(cp1252.size()));
    to += cp1252.size();
    if (quote)
        *to++ = '"';
    return to;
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
    // ASCII with no quote in it but to be quoted (a comment with a comma in it) goes as it stands too.
    const size_t from = out.size();
    out.resize(from + size_t(cp1252.size()) + 3);
    if (char* const written = writeAsciiField(cp1252, out.data() + from)) {
        out.resize(size_t(written - out.data()));
        return;
    }
    out.resize(from);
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
