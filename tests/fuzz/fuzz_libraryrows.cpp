// My Records finds the records in a file's bytes by itself: on any bytes it must read what the month-file
// reader reads, record for record and field for field.
#include "FuzzCheck.h"
#include "library/LibraryRows.h"
#include "records/MonthFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const mera::ParsedRecordFile parsed = mera::parseRecordFile(bytes);
    QByteArray owner(bytes.data(), bytes.size());
    char* kept = owner.data();
    const mera::LibraryRows::Read read = mera::LibraryRows::read(owner, kept, owner.size());
    FUZZ_CHECK(read.noRecords == parsed.notes.noRecords);
    FUZZ_CHECK(read.rows.count() == parsed.rows.count());
    QByteArrayView leading[mera::LibraryRows::kFields];
    for (int row = 0; row < parsed.rows.count(); ++row) {
        const bool narrow = read.rows.leadingFields(row, mera::LibraryRows::kFields, leading);
        for (int col = 0; col < mera::LibraryRows::kFields; ++col) {
            FUZZ_CHECK(read.rows.field(row, col) == parsed.rows.field(row, col));
            QByteArrayView mine, theirs;
            FUZZ_CHECK(read.rows.fieldBytes(row, col, mine) == parsed.rows.fieldBytes(row, col, theirs));
            FUZZ_CHECK(mine == theirs);
            if (narrow)
                FUZZ_CHECK(leading[col] == theirs);
        }
    }
    return 0;
}
