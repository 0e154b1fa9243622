// Load, save, load: the second save gives the first one's bytes, and a clean month file (header, CR LF
// line ends, no empty or repeated header lines, no byte-order mark) comes back byte for byte.
#include "FuzzCheck.h"
#include "records/MonthFile.h"
#include "records/RecordStore.h"

namespace {
const QByteArray kHeader = mera::RecordStore().header().join(u'\t').toLatin1();

QByteArray saved(QByteArrayView bytes, int* count)
{
    mera::RecordStore store;
    store.replaceRecords(mera::parseRecordFile(bytes).rows);
    *count = store.count();
    return mera::gridFileBytes(store, 0, u'\t') + "\r\n";
}

bool isClean(QByteArrayView bytes)
{
    if (!bytes.startsWith(QByteArray(kHeader + "\r\n")) || !bytes.endsWith("\r\n") || bytes.contains('\0'))
        return false;
    const QList<QByteArray> lines = bytes.toByteArray().chopped(2).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (!line.endsWith('\r') && i + 1 < lines.size())
            return false;
        const QByteArray text = i + 1 < lines.size() ? line.chopped(1) : line;
        if (text.contains('\r') || text.isEmpty() || (i > 0 && text == kHeader))
            return false;
    }
    return lines.size() > 1;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    int first = 0;
    int second = 0;
    const QByteArray once = saved(bytes, &first);
    const QByteArray twice = saved(once, &second);
    FUZZ_CHECK(first == second);
    FUZZ_CHECK(once == twice);
    if (isClean(bytes))
        FUZZ_CHECK(once == bytes);
    return 0;
}
