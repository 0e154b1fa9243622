#include "entry/ui/KeyRules.h"

#include "entry/KeyFilter.h"
#include "support/ui/MessageBox.h"

namespace mera {

int filterKeyOrBeep(int keyAscii, int mode)
{
    const int code = FilterKey(keyAscii, mode);
    if (code == 0)
        beep();
    return code;
}

} // namespace mera
