#pragma once

#include <QDateTime>

namespace mera {

// "Today" for every rule of the program; tests fix it to a known day.
class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static void setFixed(const QDateTime& when); // an invalid value returns to the system clock
};

} // namespace mera
