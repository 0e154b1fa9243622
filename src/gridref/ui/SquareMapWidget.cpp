#include "gridref/ui/SquareMapWidget.h"

#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QToolTip>

namespace mera {

namespace {

constexpr double kSpan = RecordingArea::kEast - RecordingArea::kWest; // the area's box is square
constexpr int k10Km = Precision10Km;

} // namespace

SquareMapWidget::SquareMapWidget(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SquareMapWidget::setSquares(const GridSquareSet& squares)
{
    m_squares = squares;
    update();
}

void SquareMapWidget::setFillColor(const QColor& color)
{
    m_fill = color;
    update();
}

void SquareMapWidget::setMarked(const GridReference& ref)
{
    m_marked = ref;
    update();
}

// The area's box, square, with a margin for the square numbers along the west and south edges.
QRectF SquareMapWidget::mapRect(const QRectF& area) const
{
    const double margin = std::max(14.0, std::min(area.width(), area.height()) * 0.06);
    const double side = std::max(1.0, std::min(area.width(), area.height()) - 2 * margin);
    return QRectF(area.x() + (area.width() - side) / 2, area.y() + (area.height() - side) / 2, side, side);
}

std::optional<QPoint> SquareMapWidget::gridPointAt(const QPoint& position) const
{
    const QRectF map = mapRect(rect());
    if (!map.contains(position))
        return std::nullopt;
    const int east = RecordingArea::kWest + int((position.x() - map.left()) / map.width() * kSpan);
    const int north = RecordingArea::kNorth - int((position.y() - map.top()) / map.height() * kSpan) - 1;
    if (!inRecordingArea(east, north))
        return std::nullopt;
    return QPoint(east, north);
}

QString SquareMapWidget::squareAt(const QPoint& position) const
{
    const std::optional<QPoint> point = gridPointAt(position);
    return point ? gridRefAt(point->x(), point->y(), m_squares.squareSize()) : QString();
}

void SquareMapWidget::render(QPainter& painter, const QRectF& target) const
{
    const QRectF map = mapRect(target);
    const double scale = map.width() / kSpan;
    const auto toScreen = [&](double east, double north) {
        return QPointF(map.left() + (east - RecordingArea::kWest) * scale,
                       map.top() + (RecordingArea::kNorth - north) * scale);
    };
    const auto cellRect = [&](const GridCell& cell) {
        return QRectF(toScreen(cell.easting, cell.northing + cell.size), QSizeF(cell.size * scale, cell.size * scale));
    };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(target, palette().color(QPalette::Window));

    const QList<GridCell> hundreds = RecordingArea::hundredKmSquares();
    for (const GridCell& square : hundreds)
        painter.fillRect(cellRect(square), Qt::white);
    for (const GridCell& cell : m_squares.cells())
        painter.fillRect(cellRect(cell), m_fill);

    // The 10 km grid, then the 100 km squares over it.
    painter.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 0));
    for (const GridCell& square : hundreds)
        for (int step = k10Km; step < Precision100Km; step += k10Km) {
            painter.drawLine(toScreen(square.easting + step, square.northing),
                             toScreen(square.easting + step, square.northing + Precision100Km));
            painter.drawLine(toScreen(square.easting, square.northing + step),
                             toScreen(square.easting + Precision100Km, square.northing + step));
        }
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
    painter.setBrush(Qt::NoBrush);
    for (const GridCell& square : hundreds)
        painter.drawRect(cellRect(square));

    // The letters of each 100 km square, faint, behind nothing that matters.
    QFont letters = painter.font();
    letters.setPixelSize(std::max(8, int(map.width() / 8)));
    letters.setBold(true);
    painter.setFont(letters);
    painter.setPen(QColor(0, 0, 0, 40));
    for (const GridCell& square : hundreds)
        painter.drawText(cellRect(square), Qt::AlignCenter, square.ref());

    // Square numbers along the south and west edges.
    QFont digits = painter.font();
    digits.setBold(false);
    digits.setPixelSize(std::max(7, int(map.width() / 50)));
    painter.setFont(digits);
    painter.setPen(palette().color(QPalette::WindowText));
    const double cellSide = k10Km * scale;
    for (int i = 0; i < 20; ++i) {
        const QString digit = QString::number(i % 10);
        const QPointF south = toScreen(RecordingArea::kWest + i * k10Km, RecordingArea::kSouth);
        painter.drawText(QRectF(south.x(), south.y() + 2, cellSide, cellSide), Qt::AlignHCenter | Qt::AlignTop, digit);
        const QPointF west = toScreen(RecordingArea::kWest, RecordingArea::kSouth + (i + 1) * k10Km);
        painter.drawText(QRectF(west.x() - cellSide - 3, west.y(), cellSide, cellSide),
                         Qt::AlignRight | Qt::AlignVCenter, digit);
    }

    if (m_marked.isValid()) {
        const GridPoint corner = m_marked.southWest();
        const GridCell cell{int(corner.easting), int(corner.northing), m_marked.precision()};
        const QRectF box = cellRect(cell);
        const QColor red(0xc6, 0x28, 0x28);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(red, 2));
        if (box.width() >= 6) {
            painter.drawRect(box);
        } else {
            // Too small to see: a ring round its centre instead.
            const double radius = std::max(6.0, cellSide / 3);
            painter.drawEllipse(box.center(), radius, radius);
        }
        const double arm = std::max(4.0, cellSide / 4);
        painter.drawLine(box.center() - QPointF(arm, 0), box.center() + QPointF(arm, 0));
        painter.drawLine(box.center() - QPointF(0, arm), box.center() + QPointF(0, arm));
    }
    painter.restore();
}

bool SquareMapWidget::savePng(const QString& path, int side) const
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        render(painter, QRectF(0, 0, side, side));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!image.save(&file, "PNG")) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void SquareMapWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    render(painter, rect());
}

void SquareMapWidget::mousePressEvent(QMouseEvent* event)
{
    const QString ref = squareAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && !ref.isEmpty())
        Q_EMIT squareClicked(ref);
    QWidget::mousePressEvent(event);
}

bool SquareMapWidget::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString ref = squareAt(help->pos());
        if (ref.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), ref, this);
        return true;
    }
    return QWidget::event(event);
}

} // namespace mera
