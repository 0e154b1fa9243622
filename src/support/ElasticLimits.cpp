#include "support/ElasticLimits.h"

#include <algorithm>

namespace mera {

QSize halfSizeMinimum(const QSize& recorded)
{
    return {std::max(recorded.width(), 0) / 2, std::max(recorded.height(), 0) / 2};
}

qreal floorFontPoints(qreal points)
{
    if (points <= 0)
        return points;
    return std::max(points, qreal(kMinFontPoints));
}

int stepFontPoints(int points, int delta)
{
    return std::clamp(points + delta, kMinFontPoints, kMaxFontPoints);
}

} // namespace mera
