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

// Letters that carry their mark in the letter itself, so that no decomposition takes it off.
struct PlainLetter {
    char16_t letter;
    char plain;
};
constexpr PlainLetter kUndecomposed[] = {
    {0x0110, 'D'}, {0x0111, 'd'}, {0x0126, 'H'}, {0x0127, 'h'}, {0x0131, 'i'}, {0x0138, 'k'}, {0x0141, 'L'},
    {0x0142, 'l'}, {0x014A, 'N'}, {0x014B, 'n'}, {0x0166, 'T'}, {0x0167, 't'}, {0x0180, 'b'}, {0x0181, 'B'},
    {0x0187, 'C'}, {0x0188, 'c'}, {0x0189, 'D'}, {0x018A, 'D'}, {0x0191, 'F'}, {0x0193, 'G'}, {0x0197, 'I'},
    {0x0198, 'K'}, {0x0199, 'k'}, {0x019A, 'l'}, {0x019D, 'N'}, {0x019E, 'n'}, {0x01A4, 'P'}, {0x01A5, 'p'},
    {0x01AB, 't'}, {0x01AC, 'T'}, {0x01AD, 't'}, {0x01AE, 'T'}, {0x01B3, 'Y'}, {0x01B4, 'y'}, {0x01B5, 'Z'},
    {0x01B6, 'z'}, {0x01E4, 'G'}, {0x01E5, 'g'}, {0x0236, 't'}, {0x0237, 'j'}, {0x023A, 'A'}, {0x023B, 'C'},
    {0x023C, 'c'}, {0x023D, 'L'}, {0x023E, 'T'}, {0x0243, 'B'}, {0x0246, 'E'}, {0x0247, 'e'}, {0x0248, 'J'},
    {0x0249, 'j'}, {0x024C, 'R'}, {0x024D, 'r'}, {0x024E, 'Y'}, {0x024F, 'y'}, {0x0253, 'b'}, {0x0256, 'd'},
    {0x0257, 'd'}, {0x0260, 'g'}, {0x0268, 'i'}, {0x0271, 'm'}, {0x0272, 'n'}, {0x027D, 'r'}, {0x0288, 't'},
    {0x0290, 'z'}, {0x1D7D, 'p'},
};

// The plain form of a character the code page lacks: its base letters when it has them ("ĳ" gives "ij"),
// else its first plain character, else "?".
QByteArray fallback(QChar ch)
{
    for (const PlainLetter& entry : kUndecomposed) {
        if (entry.letter == ch.unicode())
            return QByteArray(1, entry.plain);
    }
    const QString decomposed = QString(ch).normalized(QString::NormalizationForm_KD);
    QByteArray letters;
    char first = 0;
    for (const QChar part : decomposed) {
        const char16_t c = part.unicode();
        if (c < 0x20 || c >= 0x7F)
            continue;
        if (!first)
            first = static_cast<char>(c);
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            letters += static_cast<char>(c);
    }
    if (ch.isLetter() && !letters.isEmpty())
        return letters;
    return QByteArray(1, first ? first : '?');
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
            continue;
        }
        QByteArray plain;
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(src[i + 1].unicode())) {
            plain = "?"; // one mark for the whole pair (an emoji, say)
            ++i;
        } else {
            plain = fallback(src[i]);
        }
        if (plain.size() > 1) { // a ligature gives more bytes than it took characters
            out.truncate(n);
            out.resize(n + plain.size() + (size - i - 1));
            dst = out.data();
        }
        for (const char b : std::as_const(plain))
            dst[n++] = b;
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
