#include "records/KeyFilter.h"

#include "support/MessageBox.h"

namespace mera {

namespace {
bool isLetter(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool passes(int c, int mode)
{
    switch (mode) {
    case 1:
        return c == kKeyBackspace || c == kKeyEnter || (c >= '0' && c <= '9');
    case 9:
        return c == kKeyBackspace || c == kKeyEnter || c == ' ' || c == '-' || isLetter(c);
    case 10:
        return c == kKeyBackspace || c == ' ' || (c >= '&' && c <= ')') || c == '-' || c == '/' || isLetter(c);
    default:
        return false;
    }
}
} // namespace

int FilterKey(int keyAscii, int mode)
{
    if (passes(keyAscii, mode))
        return keyAscii;
    Beep();
    return 0;
}

} // namespace mera
