#pragma once

namespace mera {

// FilterKey with the beep for a refused key.
int filterKeyOrBeep(int keyAscii, int mode);

} // namespace mera
