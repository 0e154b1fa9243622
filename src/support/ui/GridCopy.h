#pragma once

class QTableView;

namespace mera {

// The copy commands of the read-only grids, as a spreadsheet takes them (clipText): the selected block, or
// every row with or without the headings.
void copyGridSelection(QTableView* grid);
// Selects every row (the first at the top; the selection stays after the copy) and copies it. With no row,
// copies the headings alone when asked for them, and otherwise leaves the clipboard as it was.
void copyGridAll(QTableView* grid, bool withHeadings);

} // namespace mera
