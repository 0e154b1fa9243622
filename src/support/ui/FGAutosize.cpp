#include "support/ui/FGAutosize.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numeric>
#include <vector>

namespace mera {

void SetGridHeadings(QTableView* grid, const QStringList& headings)
{
    QAbstractItemModel* model = grid ? grid->model() : nullptr;
    if (!model)
        return;
    for (int col = 0; col < headings.size(); ++col) {
        if (!model->setHeaderData(col, Qt::Horizontal, headings[col]))
            return;
    }
}

namespace {

// A text's width from the advances of its letters and the kerning of each pair of letters, summed in the
// 64ths of a pixel the layout adds them in and rounded once, as the layout rounds its total. For a font that
// kerns Latin text by pairs (checked on a few sample texts when made) that is the laid-out width, and texts
// need no layout at all. A text with an 'f' may take a ligature, which pairs do not add up: for it, and for
// every text in a font that failed the check, the sum with room to spare is only an upper bound, and the
// text is laid out if it could be the widest.
class LetterWidths {
public:
    struct Estimate {
        int width = 0;      // the width, or an upper bound on it
        bool exact = false; // width is the laid-out width
    };
    static constexpr Estimate kUnknown{INT_MAX, false}; // text outside Latin-1: lay it out

    explicit LetterWidths(const QFont& font)
        : m_metrics(font)
        , m_step(size_t(256 * 256), kNotMeasured)
    {
        for (int c = 0; c < 256; ++c)
            m_width[size_t(c)] = toUnits(m_metrics.horizontalAdvance(QChar(c)));
        m_ligatureRoom = int(std::ceil(m_metrics.horizontalAdvance(QLatin1Char('f')))) + 1;
        const QFontMetrics layout(font);
        for (const char* sample : {"The quick brown jumps over a lazy dog; SPHINX OF BLACK QUARTZ, JUDGE MY VOW.",
                                   "Great Spotted Woodpecker (R) at Swithland Wood** SK5310 Hart MI",
                                   "seen near the hedge, record 12345 / 07/03/2012 Ct. St. Th Tr Ty Te Va We Yo",
                                   "0123456789 -+=*&%$#@!?'\"`~^_|<>[]{}\\"}) {
            const QString text = QString::fromLatin1(sample);
            if (estimate(text).width != layout.horizontalAdvance(text))
                m_pairwise = false;
        }
    }

    Estimate estimate(QByteArrayView text)
    {
        if (text.isEmpty())
            return {0, true};
        uchar previous = uchar(text[0]);
        if (previous >= 0x80 && previous < 0xA0)
            return kUnknown;
        qint64 sum = m_width[previous];
        int fs = previous == 'f';
        for (qsizetype i = 1; i < text.size(); ++i) {
            const uchar u = uchar(text[i]);
            if (u >= 0x80 && u < 0xA0)
                return kUnknown;
            sum += step(previous, u);
            fs += u == 'f';
            previous = u;
        }
        return finish(sum, fs);
    }
    Estimate estimate(const QString& text)
    {
        qint64 sum = 0;
        int fs = 0;
        char16_t previous = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u > 0xFF)
                return kUnknown;
            sum += previous ? step(previous, u) : m_width[u];
            fs += u == u'f';
            previous = u;
        }
        return finish(sum, fs);
    }

private:
    static qint32 toUnits(qreal width) { return qint32(qRound(width * 64)); }
    static int pixels(qint64 units) { return qRound(qreal(units) / 64); }
    static constexpr qint32 kNotMeasured = std::numeric_limits<qint32>::min();

    Estimate finish(qint64 sum, int fs) const
    {
        const int width = pixels(sum);
        if (!m_pairwise) // room for whatever the font does beyond pairs
            return {width + width / 4 + 4, false};
        if (fs > 0) // a ligature changes the width by less than its letters' own advance
            return {width + fs * m_ligatureRoom, false};
        return {width, true};
    }

    // The second letter's advance with the pair's kerning: measured once for each pair met, and a column's
    // texts use few pairs.
    qint32 step(char16_t a, char16_t b)
    {
        qint32& s = m_step[size_t(a) * 256 + b];
        if (s == kNotMeasured) {
            const QChar pair[] = {QChar(a), QChar(b)};
            s = toUnits(m_metrics.horizontalAdvance(QString(pair, 2))) - m_width[a];
        }
        return s;
    }

    QFontMetricsF m_metrics;
    std::array<qint32, 256> m_width{};
    std::vector<qint32> m_step;
    int m_ligatureRoom = 0;
    bool m_pairwise = true;
};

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
            m_letters.reset();
            invalidate();
        }
        if (m_view->horizontalHeader()->font() != m_headFont) {
            m_headFont = m_view->horizontalHeader()->font();
            m_headWidth.assign(size_t(columns), -1);
        }
        if (!m_valid) {
            m_cellMax.assign(size_t(columns), 0);
            m_atMax.assign(size_t(columns), 0);
            m_headWidth.assign(size_t(columns), -1);
            m_dirty.assign(size_t(columns), false);
            m_measured = 0;
            m_valid = true;
        }
        std::vector<int> dirty;
        for (int col = 0; col < columns; ++col) {
            if (m_dirty[size_t(col)]) {
                m_cellMax[size_t(col)] = 0;
                m_atMax[size_t(col)] = 0;
                m_dirty[size_t(col)] = false;
                dirty.push_back(col);
            }
        }
        if (!dirty.empty())
            measure(dirty, 0, m_measured);
        const int rows = m_model->rowCount();
        if (rows > m_measured) {
            std::vector<int> all(static_cast<size_t>(columns));
            std::iota(all.begin(), all.end(), 0);
            measure(all, m_measured, rows);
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
    LetterWidths& letters()
    {
        if (!m_letters)
            m_letters = std::make_unique<LetterWidths>(m_cellFont);
        return *m_letters;
    }

    // The last estimates of a column's texts, found by a text's length and its first and last bytes: a
    // column of few distinct texts (species, sites, dates) is summed once a text.
    class Memo {
    public:
        LetterWidths::Estimate estimate(QByteArrayView text, LetterWidths& letters)
        {
            const size_t n = size_t(text.size());
            if (n == 0)
                return {0, true};
            const char* p = text.data();
            // Up to sixteen bytes, the length with these two words is the whole text.
            quint64 head, tail;
            if (n >= 8) {
                std::memcpy(&head, p, 8);
                std::memcpy(&tail, p + n - 8, 8);
            } else if (n >= 4) {
                quint32 a, b;
                std::memcpy(&a, p, 4);
                std::memcpy(&b, p + n - 4, 4);
                head = a;
                tail = b;
            } else {
                head = uchar(p[0]) | uint(uchar(p[n / 2])) << 8 | uint(uchar(p[n - 1])) << 16;
                tail = 0;
            }
            const quint64 h = (head * 0x9E3779B97F4A7C15ULL) ^ (tail * 0xC2B2AE3D27D4EB4FULL) ^ n;
            Slot& slot = m_slots[size_t((h * 0x165667B19E3779F9ULL) >> 56)];
            if (slot.size != n || slot.head != head || slot.tail != tail ||
                (n > 16 && std::memcmp(slot.text + 8, p + 8, n - 16) != 0))
                slot = {head, tail, p, n, letters.estimate(text)};
            return slot.estimate;
        }

    private:
        struct Slot {
            quint64 head = 0;
            quint64 tail = 0;
            const char* text = nullptr; // stays put while the column is measured
            size_t size = 0;
            LetterWidths::Estimate estimate;
        };
        std::array<Slot, 256> m_slots;
    };

    LetterWidths::Estimate estimate(int row, int col)
    {
        QByteArrayView bytes;
        if (m_cells && m_model && m_cells->latin1Text(row, col, bytes))
            return letters().estimate(bytes);
        return letters().estimate(m_model->data(m_model->index(row, col)).toString());
    }

    // Takes the texts of rows [from, to) of a column into its widest and the count of rows that reach it.
    // Most texts' widths are their letters' sums; the few that must be laid out are laid out widest bound
    // first, until no bound is left that reaches the widest found.
    void measure(const std::vector<int>& columns, int from, int to)
    {
        // Row by row, every column at once: a row's texts are read together while they are in the cache.
        std::vector<std::vector<std::pair<int, int>>> candidates(columns.size()); // upper bound, row
        std::vector<std::unique_ptr<Memo>> memos(columns.size());
        for (auto& memo : memos)
            memo = std::make_unique<Memo>();
        const int width = m_model->columnCount();
        std::vector<QByteArrayView> texts(size_t(std::max(width, 0)));
        LetterWidths& sums = letters();
        for (int row = from; row < to; ++row) {
            const bool bytes = m_cells && m_cells->latin1Row(row, texts.data(), width);
            for (size_t i = 0; i < columns.size(); ++i) {
                const int col = columns[i];
                const LetterWidths::Estimate e =
                    bytes ? memos[i]->estimate(texts[size_t(col)], sums) : estimate(row, col);
                if (e.exact)
                    counted(col, e.width);
                else if (e.width >= m_cellMax[size_t(col)])
                    candidates[i].emplace_back(e.width, row);
            }
        }
        for (size_t i = 0; i < columns.size(); ++i)
            layOut(columns[i], candidates[i]);
    }

    // The texts whose bounds may reach the widest, laid out widest bound first until none can.
    void layOut(int col, std::vector<std::pair<int, int>>& candidates)
    {
        // A heap gives the largest bounds first without sorting them all.
        std::make_heap(candidates.begin(), candidates.end());
        const QFontMetrics metrics(m_cellFont);
        QHash<QString, int> measured; // a repeated text is laid out once
        while (!candidates.empty()) {
            std::pop_heap(candidates.begin(), candidates.end());
            const auto [bound, row] = candidates.back();
            candidates.pop_back();
            if (bound < m_cellMax[size_t(col)])
                break;
            const QString text = m_model->data(m_model->index(row, col)).toString();
            auto found = measured.constFind(text);
            if (found == measured.constEnd())
                found = measured.insert(text, metrics.horizontalAdvance(text));
            counted(col, *found);
        }
    }

    // One cell's width, as measure takes it.
    int widthOf(int row, int col)
    {
        const LetterWidths::Estimate e = estimate(row, col);
        if (e.exact)
            return e.width;
        return QFontMetrics(m_cellFont).horizontalAdvance(m_model->data(m_model->index(row, col)).toString());
    }

    // A row of the given width joins the column.
    void counted(int col, int width)
    {
        if (m_dirty[size_t(col)])
            return;
        int& widest = m_cellMax[size_t(col)];
        if (width > widest) {
            widest = width;
            m_atMax[size_t(col)] = 1;
        } else if (width == widest) {
            ++m_atMax[size_t(col)];
        }
    }

    // A row of the given width leaves the column: only when the last row as wide as the widest goes
    // must the column be measured again.
    void uncounted(int col, int width)
    {
        if (m_dirty[size_t(col)] || width < m_cellMax[size_t(col)])
            return;
        if (width > m_cellMax[size_t(col)] || --m_atMax[size_t(col)] <= 0)
            m_dirty[size_t(col)] = true;
    }

    void invalidate()
    {
        m_valid = false;
        m_announced.clear();
    }

    // Rows about to go: a column needs measuring again only if they held the last of its widest texts.
    void beforeRemoval(int first, int last)
    {
        if (!m_valid || first >= m_measured)
            return;
        last = std::min(last, m_measured - 1);
        if (last - first > 1000) {
            invalidate();
            return;
        }
        for (int col = 0; col < int(m_cellMax.size()); ++col) {
            for (int row = first; row <= last && !m_dirty[size_t(col)]; ++row)
                uncounted(col, widthOf(row, col));
        }
        m_measured -= last - first + 1;
    }

    // Rows put in among the measured ones (a deletion undone).
    void afterInsertion(int first, int last)
    {
        if (!m_valid)
            return;
        if (last - first > 1000) {
            invalidate();
            return;
        }
        for (int col = 0; col < int(m_cellMax.size()); ++col) {
            for (int row = first; row <= last; ++row)
                counted(col, widthOf(row, col));
        }
        m_measured += last - first + 1;
    }

    // A cell the model announced: its old width leaves the column now, its new one joins when it comes.
    void textAboutToChange(int row, int col)
    {
        if (!m_valid || row < 0 || row >= m_measured || col < 0 || col >= int(m_cellMax.size()))
            return;
        uncounted(col, widthOf(row, col));
        m_announced.emplace_back(row, col);
    }

    // A new text wider than the widest is the new widest; a narrower one may have replaced the widest.
    void textsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
    {
        if (topLeft == bottomRight) {
            const auto announced =
                std::find(m_announced.begin(), m_announced.end(), std::pair<int, int>(topLeft.row(), topLeft.column()));
            if (announced != m_announced.end()) {
                m_announced.erase(announced);
                counted(topLeft.column(), widthOf(topLeft.row(), topLeft.column()));
                return;
            }
        }
        const int last = std::min(bottomRight.row(), m_measured - 1);
        if (last - topLeft.row() > 1000) {
            invalidate();
            return;
        }
        for (int col = topLeft.column(); col <= bottomRight.column() && col < int(m_cellMax.size()); ++col) {
            int widest = 0;
            for (int row = topLeft.row(); row <= last; ++row)
                widest = std::max(widest, widthOf(row, col));
            if (widest > m_cellMax[size_t(col)] && !m_dirty[size_t(col)] && last == topLeft.row()) {
                m_cellMax[size_t(col)] = widest;
                m_atMax[size_t(col)] = 1;
            } else {
                m_dirty[size_t(col)] = true;
            }
        }
    }

    void follow(QAbstractItemModel* model)
    {
        if (model == m_model)
            return;
        if (m_model)
            disconnect(m_model, nullptr, this, nullptr);
        m_model = model;
        m_cells = dynamic_cast<const Latin1Cells*>(model);
        invalidate();
        if (!model)
            return;
        if (m_cells)
            m_cells->connectTextAboutToChange(this, [this](int row, int col) { textAboutToChange(row, col); });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
            // Rows added at the end are measured at the next sizing; rows put in between now.
            if (!parent.isValid() && first < m_measured)
                afterInsertion(first, last);
        });
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex& parent, int first, int last) {
                    if (!parent.isValid())
                        beforeRemoval(first, last);
                });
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
                    textsChanged(topLeft, bottomRight);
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
    const Latin1Cells* m_cells = nullptr; // the model's bytes, when it offers them
    QFont m_cellFont;
    QFont m_headFont;
    std::unique_ptr<LetterWidths> m_letters;
    std::vector<int> m_cellMax;                   // widest text of rows [0, m_measured)
    std::vector<int> m_atMax;                     // how many of those rows are that wide
    std::vector<int> m_headWidth;                 // -1 until measured
    std::vector<bool> m_dirty;                    // the widest text may have gone: measure the column again
    std::vector<std::pair<int, int>> m_announced; // cells whose old width has left, new one not yet joined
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
    const int headingHeight = heading->isVisible() ? heading->height() : grid->verticalHeader()->defaultSectionSize();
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
