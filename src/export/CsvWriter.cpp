#include "export/CsvWriter.h"

#include "export/ExportRow.h"

#include <cstring>

namespace mera {

namespace {
void appendField(QByteArrayView text, bool inert, std::string& out)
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
} // namespace

void appendCsvHeader(const QStringList& headings, std::string& out)
{
    out.append("\xEF\xBB\xBF");
    for (qsizetype i = 0; i < headings.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        appendField(headings[i].toUtf8(), false, out);
    }
    out.append("\r\n");
}

void appendCsvRow(const ExportRow& row, std::string& out)
{
    for (int i = 0; i < row.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        const ExportRow::Cell& cell = row.cell(i);
        appendField(row.text(i), cell.kind == ExportRow::Kind::Text && cell.formulaLike, out);
    }
    out.append("\r\n");
}

} // namespace mera
