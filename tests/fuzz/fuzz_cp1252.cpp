// Windows-1252: every byte string reads and writes back unchanged; any text writes without a line break
// or tab that it did not hold, and what it writes reads back as text the code page holds.
#include "FuzzCheck.h"
#include "records/Cp1252.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = mera::fromCp1252(bytes);
    FUZZ_CHECK(text.size() == bytes.size());
    FUZZ_CHECK(mera::toCp1252(text) == bytes);

    QString wide(qsizetype(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2)
        wide[qsizetype(i / 2)] = QChar(char16_t(data[i] | (data[i + 1] << 8)));
    const QByteArray encoded = mera::toCp1252(wide);
    FUZZ_CHECK(mera::toCp1252(mera::fromCp1252(encoded)) == encoded);
    const auto count = [](const auto& s, auto c) { return s.count(c); };
    FUZZ_CHECK(count(encoded, '\t') <= count(wide, u'\t'));
    FUZZ_CHECK(count(encoded, '\r') <= count(wide, u'\r'));
    FUZZ_CHECK(count(encoded, '\n') <= count(wide, u'\n'));
    return 0;
}
