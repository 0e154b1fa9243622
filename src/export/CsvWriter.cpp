#include "export/CsvWriter.h"

#include "export/ExportRow.h"

namespace mera {

namespace {
void appendField(QByteArrayView text, bool inert, QByteArray& out)
{
    bool quote = false;
    for (char c : text) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            quote = true;
            break;
        }
    }
    if (!quote) {
        if (inert)
            out.append('\'');
        out.append(text);
        return;
    }
    out.append('"');
    if (inert)
        out.append('\'');
    for (char c : text) {
        if (c == '"')
            out.append('"');
        out.append(c);
    }
    out.append('"');
}
} // namespace

void appendCsvHeader(const QStringList& headings, QByteArray& out)
{
    out.append("\xEF\xBB\xBF");
    for (qsizetype i = 0; i < headings.size(); ++i) {
        if (i > 0)
            out.append(',');
        appendField(headings[i].toUtf8(), false, out);
    }
    out.append("\r\n");
}

void appendCsvRow(const ExportRow& row, QByteArray& out)
{
    for (int i = 0; i < row.size(); ++i) {
        if (i > 0)
            out.append(',');
        const ExportRow::Cell& cell = row.cell(i);
        appendField(row.text(i), cell.kind == ExportRow::Kind::Text && cell.formulaLike, out);
    }
    out.append("\r\n");
}

} // namespace mera
