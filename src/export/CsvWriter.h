#pragma once

#include <QByteArrayView>
#include <QStringList>

#include <string>

namespace mera {

class ExportRow;

// CSV as RFC 4180 has it, in UTF-8 with a byte-order mark so that every spreadsheet reads it as UTF-8: fields
// separated by commas, a field holding a comma, a quote or a line break in quotes with its quotes doubled,
// every line ending in CR LF. A text field a spreadsheet would read as a formula gets a leading apostrophe.
void appendCsvHeader(const QStringList& headings, std::string& out);
void appendCsvRow(const ExportRow& row, std::string& out);
// One field of UTF-8 text; inert when it would read as a formula.
void appendCsvField(QByteArrayView utf8, bool inert, std::string& out);
// Fields of a tab-separated line in Windows-1252 appended as CSV fields, their tabs turned to commas, where they
// go as they stand (nothing to quote, nothing beyond ASCII); else nothing is appended and the answer is false.
bool appendPlainFields(QByteArrayView cp1252, std::string& out);
// The same written at to, with room for them: the end of what was written, or nullptr when they do not go as they
// stand (what was written is then to be dropped).
char* writePlainFields(QByteArrayView cp1252, char* to);
// One text field held in Windows-1252 written at to, quoted where it holds a comma or a line break and made inert
// where it would read as a formula, when it is ASCII with no quote in it: the end of what was written, else
// nullptr. At most three bytes more than the field.
char* writeAsciiField(QByteArrayView cp1252, char* to);
// One text field held in Windows-1252, made inert where it would read as a formula; scratch is room for its UTF-8.
void appendCsvCp1252Field(QByteArrayView cp1252, std::string& out, std::string& scratch);

} // namespace mera
