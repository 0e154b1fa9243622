#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <cstring>

namespace mera {

// A hash for the short keys the program's own tables hold (a name, a grid reference): eight bytes at a time,
// mixed by multiplying, inline. Several times quicker than a general hash called once a record, and enough to
// spread such keys.
inline quint64 shortHash(QByteArrayView bytes)
{
    const auto mix = [](quint64 h) {
        h *= 0xFF51AFD7ED558CCDULL;
        return h ^ (h >> 32);
    };
    const char* p = bytes.data();
    qsizetype n = bytes.size();
    quint64 h = 0x9E3779B97F4A7C15ULL ^ quint64(n);
    for (; n >= 8; p += 8, n -= 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        h = mix(h ^ w);
    }
    if (n > 0) {
        quint64 w = 0;
        std::memcpy(&w, p, size_t(n));
        h = mix(h ^ w ^ 0xA5);
    }
    return mix(h);
}

} // namespace mera
