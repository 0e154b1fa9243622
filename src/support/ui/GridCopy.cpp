#include "support/ui/GridCopy.h"

#include "support/ClipText.h"
#include "support/ui/Clipboard.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>
#include <climits>

namespace mera {

void copyGridSelection(QTableView* grid)
{
    const QAbstractItemModel* model = grid->model();
    const QItemSelection selection = grid->selectionModel()->selection();
    if (selection.isEmpty())
        return;
    // The grid's selection is one block; its corners are those of all the ranges together.
    int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;
    for (const QItemSelectionRange& range : selection) {
        top = std::min(top, range.top());
        left = std::min(left, range.left());
        bottom = std::max(bottom, range.bottom());
        right = std::max(right, range.right());
    }
    setClipboardText(clipText({}, bottom - top + 1, right - left + 1, [&](int row, int col) {
        return model->index(top + row, left + col).data().toString();
    }));
}

void copyGridAll(QTableView* grid, bool withHeadings)
{
    const QAbstractItemModel* model = grid->model();
    const int rows = model->rowCount();
    const int cols = model->columnCount();
    if (rows > 0) {
        QItemSelectionModel* selection = grid->selectionModel();
        selection->select(QItemSelection(model->index(0, 0), model->index(rows - 1, cols - 1)),
                          QItemSelectionModel::ClearAndSelect);
        selection->setCurrentIndex(model->index(0, 0), QItemSelectionModel::NoUpdate);
        grid->scrollToTop();
    } else if (!withHeadings) {
        return;
    }
    QStringList headings;
    if (withHeadings)
        for (int col = 0; col < cols; ++col)
            headings << model->headerData(col, Qt::Horizontal).toString();
    setClipboardText(clipText(headings, rows, cols, [model](int row, int col) { return model->index(row, col).data().toString(); }));
}

} // namespace mera
