#pragma once

#include <QString>

namespace mera {

// Codes of the running system: 3 to 6 for the NT family, 95 and 98, 0 for a system not known.
// Desktops other than Windows answer kPlatformDesktop, which means "use the Documents folder".
inline constexpr int kPlatformUnknown = 0;
inline constexpr int kPlatformDesktop = 100;

int GetPlatform();

// Names the account the program runs under (its user id), whatever the environment says.
QString accountKey();

// The rule behind GetPlatform, given what the system reports (platform id 1 = 95 family, 2 = NT).
int platformCode(int platformId, int majorVersion, int minorVersion);

// The running system as people know it ("Debian GNU/Linux 12 (bookworm)", "Windows 11 Version 23H2").
QString platformName();

} // namespace mera
