// The date and grid-reference checks on any text, and the grid reference's key rule on any key.
#include "FuzzCheck.h"
#include "gridref/GridRef.h"
#include "entry/DateCheck.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& text : {QString::fromUtf8(bytes), QString::fromLatin1(bytes)}) {
        const mera::DateFault closed = mera::CheckDate(text, false);
        const mera::DateFault open = mera::CheckDate(text, true);
        // The picker being open only lifts the rule against future dates.
        FUZZ_CHECK(open == closed || (closed == mera::DateFault::Future && open == mera::DateFault::None));
        mera::parseRecordDate(text);
        const mera::GridRefCheck grid = mera::CheckGridRef(text);
        if (grid == mera::GridRefCheck::Accepted)
            FUZZ_CHECK(text.size() >= 2 &&
                       (text.startsWith(u"SK") || text.startsWith(u"SP") || text.startsWith(u"TF")));
    }
    for (size_t i = 0; i + 1 < size; i += 2) {
        const int key = mera::gridRefKey(data[i], data[i + 1]);
        FUZZ_CHECK(key == 0 || key == 8 || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'));
    }
    return 0;
}
