#pragma once

#include <QString>

namespace mera {

// The program's version as plain decimal numbers joined by dots ("1.3.1"), from the build's project version.
QString programVersion();

// "01.03.001" gives "1.3.1": each part as a plain number; parts that are not numbers are dropped.
QString plainVersion(const QString& dotted);

} // namespace mera
