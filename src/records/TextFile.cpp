#include "records/TextFile.h"

#include "records/Cp1252.h"
#include "support/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <limits>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace mera {

void preferLargePages(void* data, qsizetype size)
{
#ifdef Q_OS_LINUX
    constexpr quintptr kPage = kLargePage;
    const quintptr from = (quintptr(data) + kPage - 1) & ~(kPage - 1);
    const quintptr to = (quintptr(data) + quintptr(size)) & ~(kPage - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), size_t(to - from), MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

bool readTextFileBytes(const QString& fName, QByteArray& bytes)
{
    bytes.clear();
    // Found ignoring case, so it is opened by the name it has on disk.
    const QString found = foundFilePath(fName);
    if (found.isEmpty())
        return false;
    QFile file(found);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size >= kLargeBuffer && size < std::numeric_limits<qsizetype>::max() / 2) {
        // A large month file is read straight into a buffer of large pages: far fewer page faults.
        bytes.resize(qsizetype(size));
        preferLargePages(bytes.data(), bytes.size());
        const qint64 got = file.read(bytes.data(), size);
        if (got < 0 || file.error() != QFileDevice::NoError) {
            bytes.clear();
            return false;
        }
        bytes.resize(qsizetype(got));
        if (!file.atEnd()) // it grew while being read
            bytes += file.readAll();
    } else {
        bytes = file.readAll();
    }
    if (file.error() != QFileDevice::NoError) {
        bytes.clear();
        return false;
    }
    return true;
}

namespace {
FileWriter& currentWriter()
{
    static FileWriter writer;
    return writer;
}

bool writeAll(QIODevice& device, const QByteArray& bytes)
{
    const FileWriter& writer = currentWriter();
    const qint64 written = writer ? writer(device, bytes.constData(), bytes.size()) : device.write(bytes);
    return written == bytes.size();
}

// After a rename the new name lives in the folder's own data: flush that too, or a power cut can bring
// back the old file (or none) although the save reported success.
void syncFolder(const QString& fName)
{
#ifdef Q_OS_UNIX
    const QByteArray folder = QFile::encodeName(QFileInfo(fName).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(fName);
#endif
}

WriteFault& faultSlot()
{
    static thread_local WriteFault fault = WriteFault::None;
    return fault;
}

// A write that took fewer bytes than it was given, or failed for want of room, found the disk full.
void noteFault(const QFileDevice& file, bool shortWrite)
{
    faultSlot() = shortWrite || file.error() == QFileDevice::ResourceError ? WriteFault::DiskFull : WriteFault::Other;
}

// Passes every write through the file writer, so that a test can make the disk fill part way.
class WriterDevice : public QIODevice {
public:
    explicit WriterDevice(QIODevice& target)
        : m_target(target)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool shortWrite() const { return m_short; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        const FileWriter& writer = currentWriter();
        const qint64 written = writer ? writer(m_target, data, size) : m_target.write(data, size);
        m_short = m_short || (written >= 0 && written < size);
        return written;
    }

private:
    QIODevice& m_target;
    bool m_short = false;
};

ReplaceFault replaceWithFault(const std::function<bool(QIODevice&)>& writeBody, const QString& fName)
{
    QSaveFile file(fName);
    faultSlot() = WriteFault::Other;
    // A read-only file stays refused (its mode bit, so that it holds for root as well).
    if (QFile::exists(fName) && !(QFile::permissions(fName) & QFileDevice::WriteOwner))
        return ReplaceFault::Open;
    if (!file.open(QIODevice::WriteOnly))
        return ReplaceFault::Open;
    WriterDevice device(file);
    if (!writeBody(device)) {
        noteFault(file, device.shortWrite());
        file.cancelWriting();
        return ReplaceFault::Write;
    }
    if (!file.commit()) {
        noteFault(file, false);
        return file.error() == QFileDevice::RenameError ? ReplaceFault::Rename : ReplaceFault::Write;
    }
    faultSlot() = WriteFault::None;
    syncFolder(fName);
    return ReplaceFault::None;
}

bool replaceOnce(const std::function<bool(QIODevice&)>& writeBody, const QString& fName)
{
    return replaceWithFault(writeBody, fName) == ReplaceFault::None;
}

bool writeOnce(const QByteArray& bytes, const QString& fName, bool replace)
{
    if (replace)
        return replaceOnce([&](QIODevice& file) { return file.write(bytes) == bytes.size(); }, fName);
    QFile file(fName);
    faultSlot() = WriteFault::Other;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    if (writeAll(file, bytes) && file.flush()) {
        faultSlot() = WriteFault::None;
        return true;
    }
    noteFault(file, false);
    return false;
}
} // namespace

bool WriteTextFile(const QString& text, const QString& fName, bool replace)
{
    return writeEncodedTextFile(toCp1252(text), fName, replace);
}

bool writeEncodedTextFile(QByteArray bytes, const QString& fName, bool replace)
{
    bytes.append("\r\n", 2);
    return writeOnce(bytes, fName, replace);
}

WriteFault lastWriteFault()
{
    return faultSlot();
}

FileWriter setFileWriter(FileWriter writer)
{
    FileWriter previous = std::move(currentWriter());
    currentWriter() = std::move(writer);
    return previous;
}

bool isStaleSaveFileName(const QString& name)
{
    // QSaveFile writes beside the file under its name, "." and six random letters. Checked by hand: a
    // regular expression here would be compiled at every start.
    constexpr qsizetype kSuffix = 7;
    if (name.size() <= kSuffix || name.at(name.size() - kSuffix) != QLatin1Char('.'))
        return false;
    for (qsizetype i = name.size() - kSuffix + 1; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    const QStringView stem = QStringView(name).first(name.size() - kSuffix);
    return (stem.size() > 4 && stem.endsWith(u".tsv", Qt::CaseInsensitive)) ||
           stem.compare(u"user.con", Qt::CaseInsensitive) == 0 || stem.compare(u"last.con", Qt::CaseInsensitive) == 0;
}

int removeStaleSaveFiles(const QString& folder)
{
    int removed = 0;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString& name : names) {
        if (isStaleSaveFileName(name) && QFile::remove(dir.filePath(name)))
            ++removed;
    }
    return removed;
}

} // namespace mera

namespace mera {

bool replaceEncodedTextFile(const std::function<bool(QIODevice&)>& writeBody, const QString& fName)
{
    return replaceOnce([&](QIODevice& file) { return writeBody(file) && file.write("\r\n", 2) == 2; }, fName);
}

ReplaceFault replaceFile(const std::function<bool(QIODevice&)>& writeBody, const QString& fName)
{
    return replaceWithFault(writeBody, fName);
}

} // namespace mera
