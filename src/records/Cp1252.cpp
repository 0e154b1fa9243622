#include "records/Cp1252.h"

#include <array>

namespace mera {

namespace {
// 0x80..0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int encodeOne(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == c && c != 0)
            return 0x80 + i;
    }
    return -1;
}

// The plain form of a character the code page lacks: its base letter when it has one.
char fallback(QChar ch)
{
    const QString decomposed = QString(ch).normalized(QString::NormalizationForm_KD);
    for (const QChar part : decomposed) {
        const char16_t c = part.unicode();
        if (c >= 0x20 && c < 0x7F)
            return static_cast<char>(c);
    }
    return '?';
}
} // namespace

QByteArray toCp1252(const QString& text)
{
    QByteArray out;
    out.resize(text.size());
    char* dst = out.data();
    qsizetype n = 0;
    const QChar* src = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = src[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            dst[n++] = static_cast<char>(c);
            continue;
        }
        const int code = encodeOne(c);
        if (code >= 0) {
            dst[n++] = static_cast<char>(code);
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(src[i + 1].unicode())) {
            dst[n++] = '?'; // one mark for the whole pair (an emoji, say)
            ++i;
        } else {
            dst[n++] = fallback(src[i]);
        }
    }
    out.truncate(n);
    return out;
}

QString fromCp1252(const QByteArray& bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar* dst = out.data();
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = src[i];
        char16_t c = b;
        if (b >= 0x80 && b < 0xA0)
            c = kHigh[b - 0x80] ? kHigh[b - 0x80] : char16_t(b);
        dst[i] = QChar(c);
    }
    return out;
}

} // namespace mera
