#include "entry/KeyFilter.h"

namespace mera {

namespace {
bool passes(int c, int mode)
{
    switch (mode) {
    case 1:
        return c == kKeyBackspace || c == kKeyEnter || (c >= '0' && c <= '9');
    case 9:
        return c == kKeyBackspace || c == kKeyEnter || c == ' ' || c == '-' || isKeyLetter(c);
    case 10:
        return c == kKeyBackspace || c == ' ' || (c >= '&' && c <= ')') || c == '-' || c == '/' || isKeyLetter(c);
    default:
        return false;
    }
}
} // namespace

int FilterKey(int keyAscii, int mode)
{
    return passes(keyAscii, mode) ? keyAscii : 0;
}

} // namespace mera
