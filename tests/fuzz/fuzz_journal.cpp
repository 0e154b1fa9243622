// The crash journal's reader and replay on any bytes: a header is trusted only when it holds together, replay
// never claims more records than the journal and its base file can give, and a journal it brings back ends
// where its last whole entry ends.
#include "FuzzCheck.h"
#include "records/RecordJournal.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    mera::JournalContents contents;
    if (mera::RecordJournal::parse(bytes, contents) != mera::JournalRead::Read)
        return 0;
    FUZZ_CHECK(!contents.fileName.isEmpty() && !contents.fileName.contains(u'/') &&
               !contents.fileName.contains(u'\\') && contents.fileName != u"..");
    FUZZ_CHECK(contents.baseFile.isEmpty() ? contents.baseCount == 0 : QDir::isAbsolutePath(contents.baseFile));
    FUZZ_CHECK(contents.baseCount >= 0 && contents.baseCount <= contents.base.size + 1);
    qint64 end = contents.headerEnd;
    for (const mera::JournalEntry& entry : contents.entries) {
        FUZZ_CHECK(entry.end > end && entry.end <= bytes.size() && bytes[entry.end - 1] == '\n');
        end = entry.end;
    }
    // A small base file of three records, given when the header says three.
    mera::RecordRows base;
    for (int i = 0; i < 3; ++i)
        base.append({QStringLiteral("base %1").arg(i)}, false);
    const mera::RecordRows* const givens[] = {nullptr, &base};
    for (const mera::RecordRows* given : givens) {
        const mera::JournalReplay replay = mera::RecordJournal::replay(contents, given);
        FUZZ_CHECK(replay.entriesUsed >= 0 && replay.entriesUsed <= contents.entries.size());
        FUZZ_CHECK(replay.ids.size() == size_t(replay.rows.count()));
        FUZZ_CHECK(replay.usedBase == (given && contents.baseCount == 3));
        qsizetype inserts = 0;
        for (int i = 0; i < replay.entriesUsed; ++i)
            inserts += contents.entries[i].kind == mera::JournalEntry::Insert;
        const qsizetype fromBase = replay.usedBase ? 3 : 0;
        FUZZ_CHECK(replay.rows.count() <= fromBase + inserts + qsizetype(replay.editedBase.size()));
        FUZZ_CHECK(replay.changed <= replay.rows.count() && replay.deleted <= contents.baseCount);
        std::vector<qint64> ids = replay.ids;
        std::sort(ids.begin(), ids.end());
        FUZZ_CHECK(std::adjacent_find(ids.begin(), ids.end()) == ids.end());
        FUZZ_CHECK(ids.empty() || ids.back() < replay.nextId);
    }
    return 0;
}
