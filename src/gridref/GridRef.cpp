#include "gridref/GridRef.h"

namespace mera {

GridRefCheck CheckGridRef(const QString& gridRef)
{
    if (gridRef.isEmpty() || gridRef.contains(QLatin1Char(' ')))
        return GridRefCheck::Refused;
    for (qsizetype i = 0; i < gridRef.size(); ++i) {
        const char16_t c = gridRef[i].unicode();
        const bool ok = i < 2 ? (c >= u'A' && c <= u'Z') : (c >= u'0' && c <= u'9');
        if (!ok)
            return GridRefCheck::Refused;
    }
    const QString prefix = gridRef.left(2);
    if (prefix == QLatin1String("SK") || prefix == QLatin1String("SP") || prefix == QLatin1String("TF"))
        return GridRefCheck::Accepted;
    return GridRefCheck::RefusedPrefix;
}

int gridRefKey(int keyAscii, qsizetype textLength)
{
    constexpr int kBackspace = 8;
    if (keyAscii == kBackspace)
        return keyAscii;
    if (textLength < 2) {
        switch (keyAscii) {
        case 'F':
        case 'K':
        case 'L':
        case 'P':
        case 'S':
        case 'T':
            return keyAscii;
        case 'f':
        case 'k':
        case 'p':
        case 's':
        case 't':
            return keyAscii - ('a' - 'A');
        default:
            return 0;
        }
    }
    return (keyAscii >= '0' && keyAscii <= '9') ? keyAscii : 0;
}

} // namespace mera
