#pragma once

#include <QStringList>

#include <string>

namespace mera {

class ExportRow;

// CSV as RFC 4180 has it, in UTF-8 with a byte-order mark so that every spreadsheet reads it as UTF-8: fields
// separated by commas, a field holding a comma, a quote or a line break in quotes with its quotes doubled,
// every line ending in CR LF. A text field a spreadsheet would read as a formula gets a leading apostrophe.
void appendCsvHeader(const QStringList& headings, std::string& out);
void appendCsvRow(const ExportRow& row, std::string& out);

} // namespace mera
