#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace mera {

// Reads the whole file's bytes as they are (Windows-1252 text undecoded). False, with bytes empty, when it
// does not exist or cannot be read.
bool readTextFileBytes(const QString& fName, QByteArray& bytes);

// Blocks this large are asked to live in large memory pages (where the system offers them), so that
// filling one costs a few hundred page faults instead of thousands.
constexpr qsizetype kLargeBuffer = qsizetype(8) << 20;
constexpr size_t kLargePage = size_t(2) << 20;
// Asks for large pages for the whole large pages that lie inside the block.
void preferLargePages(void* data, qsizetype size);

// Writes text and a CR LF: replace=true swaps in a complete new file (a crash never leaves half a
// file), replace=false appends. One attempt: false when the file could not be written, and then it is
// as it was; the window decides whether to ask for another try.
bool WriteTextFile(const QString& text, const QString& fName, bool replace);
// The same for text already in Windows-1252 (large files skip a second conversion).
bool writeEncodedTextFile(QByteArray bytes, const QString& fName, bool replace);
// Replaces the file, as WriteTextFile does, with bytes that writeBody writes piece by piece, then a CR LF:
// a large file is never held whole in memory. False when writeBody or the write fails; the file is
// then as it was.
bool replaceEncodedTextFile(const std::function<bool(QIODevice&)>& writeBody, const QString& fName);

// Why the last write of this thread failed: for the window to word the cause.
enum class WriteFault { None, DiskFull, Other };
WriteFault lastWriteFault();
// Where a replacing write failed: the file could not be opened (a read-only file or folder), a write failed
// (a full disk), or the new file could not take the old one's place (the file is held by another program).
enum class ReplaceFault { None, Open, Write, Rename };
// Replaces the file with exactly the bytes writeBody writes (no line break added), as WriteTextFile does.
// ReplaceFault::None when written; otherwise the file is as it was.
ReplaceFault replaceFile(const std::function<bool(QIODevice&)>& writeBody, const QString& fName);

// Every write of a file's bytes passes through here: it writes size bytes to device and returns how
// many it wrote (-1 on an error). Tests stand a failing one in (a disk that fills after N bytes).
using FileWriter = std::function<qint64(QIODevice& device, const char* data, qint64 size)>;
// Sets the writer; an empty one restores the plain write. Returns the one it replaces.
FileWriter setFileWriter(FileWriter writer);

// True for the name of a temporary file that a replacing write of ours leaves when it is killed
// before the new file takes the old one's place: one of our file names, "." and six letters.
bool isStaleSaveFileName(const QString& name);
// Removes such files from the folder (at start, when no save of ours can be running). The number removed.
int removeStaleSaveFiles(const QString& folder);

} // namespace mera
