#pragma once

namespace mera {

inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyLineFeed = 10;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;

// A to Z and a to z only.
constexpr bool isKeyLetter(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The shared key filter. Mode 1: counts (digits). Mode 9: the species and site pickers.
// Mode 10: the first box of the add dialog. Returns the code to let through, or 0 for a refused key
// (the window beeps for it: filterKeyOrBeep).
int FilterKey(int keyAscii, int mode);

} // namespace mera
