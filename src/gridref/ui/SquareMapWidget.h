#pragma once

#include "gridref/GridSquares.h"

#include <QColor>
#include <QWidget>

#include <optional>

class QPainter;

namespace mera {

// The recording area drawn by the program: the 100 km squares SP, SK and TF with their 10 km grid, a set
// of filled squares (10 km, tetrad or 1 km) and at most one marked reference, outlined. No tiles, no
// network: the same drawing serves the site map and distribution maps, on screen and in a saved picture.
class SquareMapWidget : public QWidget {
    Q_OBJECT
public:
    explicit SquareMapWidget(QWidget* parent = nullptr);

    void setSquares(const GridSquareSet& squares);
    const GridSquareSet& squares() const { return m_squares; }
    void setFillColor(const QColor& color);

    // Outlines the square the reference names and marks its centre; an invalid reference clears the mark.
    void setMarked(const GridReference& ref);
    const GridReference& marked() const { return m_marked; }

    // The square of the set's size under a point of the widget; empty off the area.
    QString squareAt(const QPoint& position) const;

    // Draws the map into target, as the widget draws itself.
    void render(QPainter& painter, const QRectF& target) const;
    // A picture of the map, side pixels square, white behind; written whole, then put in place.
    bool savePng(const QString& path, int side = 800) const;

    QSize sizeHint() const override { return {420, 420}; }
    QSize minimumSizeHint() const override { return {160, 160}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

Q_SIGNALS:
    void squareClicked(const QString& ref);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRectF mapRect(const QRectF& area) const;
    std::optional<QPoint> gridPointAt(const QPoint& position) const;

    GridSquareSet m_squares;
    GridReference m_marked;
    QColor m_fill{0x2e, 0x7d, 0x32};
};

} // namespace mera
