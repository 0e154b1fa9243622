// The month-file loader on any bytes: every record reads as fourteen fields, notes stay in range, and the
// key made from a record's bytes as it is read is the key of its line typed in again.
#include "FuzzCheck.h"
#include "records/MonthFile.h"
#include "records/RecordKey.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const mera::ParsedRecordFile parsed = mera::parseRecordFile(bytes);
    const mera::RecordRows& rows = parsed.rows;
    FUZZ_CHECK(!(parsed.notes.noRecords && rows.count() > 0));
    FUZZ_CHECK(parsed.notes.partialLine >= 0 && qsizetype(parsed.notes.partialLine) <= bytes.size());
    for (int row = 0; row < rows.count(); ++row) {
        const QString line = rows.line(row);
        FUZZ_CHECK(line.count(u'\t') >= mera::RecordRows::kFields - 1);
        FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'));
        QString joined;
        for (int col = 0; col < mera::RecordRows::kFields; ++col)
            joined += (col ? QStringLiteral("\t") : QString()) + rows.field(row, col);
        FUZZ_CHECK(joined == line);
        FUZZ_CHECK(rows.isRare(row) == rows.field(row, 0).contains(QStringLiteral("(R)")));
        FUZZ_CHECK(rows.foldedKey(row) == mera::foldedKey(line));
        std::array<QByteArrayView, mera::RecordRows::kFields> fields;
        if (rows.fieldBytes(row, fields)) {
            for (int col = 0; col < mera::RecordRows::kFields; ++col) {
                QByteArrayView one;
                FUZZ_CHECK(rows.fieldBytes(row, col, one) && one == fields[size_t(col)]);
            }
        }
    }
    return 0;
}
