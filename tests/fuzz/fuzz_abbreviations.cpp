// The abbreviations file's check on any bytes: what it accepts is a list of real abbreviations and sites.
#include "FuzzCheck.h"
#include "refdb/Abbreviations.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<mera::Abbreviation> list;
    QString error;
    if (!mera::parseAbbreviations(bytes, list, &error)) {
        FUZZ_CHECK(!error.isEmpty() && list.isEmpty());
        return 0;
    }
    for (const mera::Abbreviation& entry : list) {
        FUZZ_CHECK(entry.Abbreviation.size() >= 2 && entry.Abbreviation.size() <= 4);
        FUZZ_CHECK(mera::abbreviationOf(entry.Abbreviation + QStringLiteral(" x")) == entry.Abbreviation);
        FUZZ_CHECK(!entry.Site.trimmed().isEmpty());
    }
    return 0;
}
