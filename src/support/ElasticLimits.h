#pragma once

#include <QSize>

namespace mera {

// The smallest fonts the windows show, and the range the font menu keeps to.
constexpr int kMinFontPoints = 8;
constexpr int kMaxFontPoints = 16;

// A window may not be made smaller than half the size it was set up with; height and width are held
// each on its own.
QSize halfSizeMinimum(const QSize& recorded);

// A font size raised to the floor of 8 points; sizes not given in points (-1) are left alone.
qreal floorFontPoints(qreal points);

// The font menu's step: one point up (delta 1) or down (delta -1), then held within 8 to 16 points.
int stepFontPoints(int points, int delta);

} // namespace mera
