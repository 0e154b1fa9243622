#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace mera {

// Cells as a spreadsheet takes them from the clipboard: a tab between the cells of a row and CR LF
// between rows, none after the last. A non-empty headings list is the first row.
QString clipText(const QStringList& headings, int rows, int cols, const std::function<QString(int row, int col)>& cell);

} // namespace mera
