#include "support/Clock.h"

namespace mera {

namespace {
QDateTime& fixedSlot()
{
    static QDateTime fixed;
    return fixed;
}
} // namespace

QDateTime Clock::now()
{
    const QDateTime& fixed = fixedSlot();
    return fixed.isValid() ? fixed : QDateTime::currentDateTime();
}

void Clock::setFixed(const QDateTime& when)
{
    fixedSlot() = when;
}

} // namespace mera
