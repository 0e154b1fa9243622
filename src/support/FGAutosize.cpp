#include "support/FGAutosize.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QTableView>

#include <cmath>
#include <vector>

namespace mera {

const QStringList& DisplayHeadings()
{
    static const QStringList headings = {
        QStringLiteral("Species"), QStringLiteral("Taxon"),    QStringLiteral("Site"),   QStringLiteral("Grid Ref"),
        QStringLiteral("Observer"), QStringLiteral("Date"),    QStringLiteral("Number"), QStringLiteral("Comments")};
    return headings;
}

void SetGridHeadings(QTableView* grid)
{
    QAbstractItemModel* model = grid ? grid->model() : nullptr;
    if (!model)
        return;
    for (int col = 0; col < DisplayHeadings().size(); ++col) {
        if (!model->setHeaderData(col, Qt::Horizontal, DisplayHeadings()[col]))
            return;
    }
}

namespace {

// The widest text of each column, kept between calls so that a large grid is not measured whole
// after every added row. Lives as a child of its view.
class ColumnWidthCache : public QObject {
public:
    explicit ColumnWidthCache(QTableView* view)
        : QObject(view)
        , m_view(view)
    {
        setObjectName(kName);
    }

    static ColumnWidthCache* of(QTableView* view)
    {
        auto* found = view->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly);
        if (auto* cache = dynamic_cast<ColumnWidthCache*>(found))
            return cache;
        return new ColumnWidthCache(view);
    }

    void refresh()
    {
        follow(m_view->model());
        if (!m_model)
            return;
        const int columns = m_model->columnCount();
        if (int(m_cellMax.size()) != columns)
            invalidate();
        if (m_view->font() != m_cellFont) {
            m_cellFont = m_view->font();
            invalidate();
        }
        if (m_view->horizontalHeader()->font() != m_headFont) {
            m_headFont = m_view->horizontalHeader()->font();
            m_headWidth.assign(size_t(columns), -1);
        }
        if (!m_valid) {
            m_cellMax.assign(size_t(columns), 0);
            m_headWidth.assign(size_t(columns), -1);
            m_dirty.assign(size_t(columns), false);
            m_measured = 0;
            m_valid = true;
        }
        const QFontMetrics cellMetrics(m_cellFont);
        for (int col = 0; col < columns; ++col) {
            if (m_dirty[size_t(col)]) {
                m_cellMax[size_t(col)] = measure(cellMetrics, col, 0, m_measured);
                m_dirty[size_t(col)] = false;
            }
        }
        const int rows = m_model->rowCount();
        if (rows > m_measured) {
            for (int col = 0; col < columns; ++col)
                m_cellMax[size_t(col)] = std::max(m_cellMax[size_t(col)], measure(cellMetrics, col, m_measured, rows));
            m_measured = rows;
        }
        const QFontMetrics headMetrics(m_headFont);
        for (int col = 0; col < columns; ++col) {
            if (m_headWidth[size_t(col)] < 0)
                m_headWidth[size_t(col)] =
                    headMetrics.horizontalAdvance(m_model->headerData(col, Qt::Horizontal).toString());
        }
    }

    int cellWidth(int col) const { return m_cellMax[size_t(col)]; }
    int headWidth(int col) const { return m_headWidth[size_t(col)]; }

private:
    // Widest text of rows [from, to) of a column. Texts seen before are not measured again, nor texts
    // too short to beat the widest so far.
    int measure(const QFontMetrics& metrics, int col, int from, int to) const
    {
        const int widestChar = std::max(metrics.maxWidth(), 1);
        QSet<QString> seen;
        int widest = 0;
        for (int row = from; row < to; ++row) {
            const QString text = m_model->data(m_model->index(row, col)).toString();
            if (text.isEmpty() || (text.size() * widestChar <= widest && plainLatin(text)))
                continue;
            if (to - from > 1) {
                if (seen.contains(text))
                    continue;
                seen.insert(text);
            }
            widest = std::max(widest, metrics.horizontalAdvance(text));
        }
        return widest;
    }

    // Letters the font itself draws, so that maxWidth bounds each one (a fallback font's glyph may not).
    static bool plainLatin(const QString& text)
    {
        for (const QChar c : text) {
            if (c.unicode() > 0xFF)
                return false;
        }
        return true;
    }

    void invalidate() { m_valid = false; }

    void follow(QAbstractItemModel* model)
    {
        if (model == m_model)
            return;
        if (m_model)
            disconnect(m_model, nullptr, this, nullptr);
        m_model = model;
        invalidate();
        if (!model)
            return;
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int) {
            // Rows added at the end are measured at the next sizing; anything else is measured afresh.
            if (!parent.isValid() && first < m_measured)
                invalidate();
        });
        connect(model, &QAbstractItemModel::rowsRemoved, this, &ColumnWidthCache::invalidate);
        connect(model, &QAbstractItemModel::rowsMoved, this, &ColumnWidthCache::invalidate);
        connect(model, &QAbstractItemModel::modelReset, this, &ColumnWidthCache::invalidate);
        connect(model, &QAbstractItemModel::layoutChanged, this, &ColumnWidthCache::invalidate);
        connect(model, &QAbstractItemModel::columnsInserted, this, &ColumnWidthCache::invalidate);
        connect(model, &QAbstractItemModel::columnsRemoved, this, &ColumnWidthCache::invalidate);
        connect(model, &QAbstractItemModel::columnsMoved, this, &ColumnWidthCache::invalidate);
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                    if (!m_valid || topLeft.row() >= m_measured)
                        return;
                    if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole))
                        return; // a colour, not a text
                    for (int col = topLeft.column(); col <= bottomRight.column(); ++col) {
                        if (col < int(m_dirty.size()))
                            m_dirty[size_t(col)] = true;
                    }
                });
        connect(model, &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation orientation, int first, int last) {
                    if (orientation != Qt::Horizontal)
                        return;
                    for (int col = first; col <= last && col < int(m_headWidth.size()); ++col)
                        m_headWidth[size_t(col)] = -1;
                });
    }

    static inline const QString kName = QStringLiteral("meraColumnWidths");

    QTableView* m_view;
    QPointer<QAbstractItemModel> m_model;
    QFont m_cellFont;
    QFont m_headFont;
    std::vector<int> m_cellMax;   // widest text of rows [0, m_measured)
    std::vector<int> m_headWidth; // -1 until measured
    std::vector<bool> m_dirty;    // a text changed: measure the column again
    int m_measured = 0;
    bool m_valid = false;
};

} // namespace

void AutoSizeColumns(QTableView* grid, QWidget*, bool includeFixedRows, bool allowShrink, int firstCol, int lastCol,
                     int marginPixels)
{
    QAbstractItemModel* model = grid->model();
    if (!model)
        return;
    ColumnWidthCache* cache = ColumnWidthCache::of(grid);
    cache->refresh();
    const int last = lastCol == -1 ? model->columnCount() - 1 : lastCol;
    for (int col = firstCol; col <= last; ++col) {
        int widest = allowShrink ? 0 : grid->columnWidth(col);
        widest = std::max(widest, cache->cellWidth(col));
        if (includeFixedRows)
            widest = std::max(widest, cache->headWidth(col));
        const int width = widest + marginPixels;
        if (grid->columnWidth(col) != width)
            grid->setColumnWidth(col, width);
    }
}

void ScrollToEnd(QTableView* grid)
{
    QAbstractItemModel* model = grid->model();
    if (!model)
        return;
    const QHeaderView* heading = grid->horizontalHeader();
    const int headingHeight =
        heading->isVisible() ? heading->height() : grid->verticalHeader()->defaultSectionSize();
    if (headingHeight <= 0)
        return;
    // Rounded to the nearest, halves to the even number.
    const int visible = int(std::nearbyint(double(grid->height()) / headingHeight));
    const int rows = model->rowCount() + 1; // with the heading row
    if (rows <= visible)
        return;
    grid->doItemsLayout(); // rows just added: bring the scroll range up to date first
    const int top = std::clamp(rows - (visible - 3) - 1, 0, model->rowCount() - 1);
    QScrollBar* bar = grid->verticalScrollBar();
    if (grid->verticalScrollMode() == QAbstractItemView::ScrollPerItem)
        bar->setValue(top);
    else
        bar->setValue(grid->verticalHeader()->sectionPosition(top));
}

} // namespace mera
