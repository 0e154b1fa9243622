#pragma once

#include <QByteArrayView>
#include <QMetaObject>
#include <QStringList>

#include <functional>

class QTableView;
class QWidget;

namespace mera {

// A model whose cell texts can be read as bytes without making a string each, so that a grid of many rows
// is sized quickly. Bytes 0x00-0x7F and 0xA0-0xFF read as Latin-1; a text holding others, or a cell for
// which latin1Text is false, is read through data().
class Latin1Cells {
public:
    virtual ~Latin1Cells() = default;
    virtual bool latin1Text(int row, int column, QByteArrayView& text) const = 0;
    // The texts of the row's first `columns` cells at once; false when any of them must be read through data().
    virtual bool latin1Row(int row, QByteArrayView* texts, int columns) const
    {
        for (int column = 0; column < columns; ++column) {
            if (!latin1Text(row, column, texts[column]))
                return false;
        }
        return true;
    }
    // A model that calls f(row, column) just before a cell's text changes lets the sizing take only that
    // cell's old width away; without it, an edit that may have narrowed a column's widest text has the
    // column measured again whole. The connection ends with receiver.
    virtual QMetaObject::Connection connectTextAboutToChange(QObject* receiver,
                                                             std::function<void(int row, int column)> f) const
    {
        Q_UNUSED(receiver);
        Q_UNUSED(f);
        return {};
    }
};

// Writes the headings (RecordTableModel::headings() for the record grids) into the grid's model; stops
// quietly at the first column the model refuses.
void SetGridHeadings(QTableView* grid, const QStringList& headings);

// Sizes each column to its widest text, measured in the grid's own font (headings in the heading's
// font), plus the margin. The window only names the caller; its font is never touched.
// Widths measured before are kept: after rows are appended only those rows are measured; everything
// is measured again when the font changes or rows are removed, moved or reset.
void AutoSizeColumns(QTableView* grid, QWidget* frm = nullptr, bool includeFixedRows = true, bool allowShrink = true,
                     int firstCol = 0, int lastCol = -1, int marginPixels = 8);

// Scrolls so that the last rows are in view: with v rows fitting the grid (heading row included),
// a grid of more than v rows gets row (rows - (v - 3)) at the top, counting the heading row as row 0.
void ScrollToEnd(QTableView* grid);

} // namespace mera
