#include "records/TextFile.h"

#include "records/Cp1252.h"
#include "support/FileHelpers.h"

#include <QFile>
#include <QSaveFile>

namespace mera {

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
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        bytes.clear();
        return false;
    }
    return true;
}

bool ReadTextFile(const QString& fName, QString& text)
{
    text.clear();
    QByteArray bytes;
    if (!readTextFileBytes(fName, bytes))
        return false;
    text = fromCp1252(bytes);
    return true;
}

namespace {
bool replaceOnce(const std::function<bool(QIODevice&)>& writeBody, const QString& fName)
{
    QSaveFile file(fName);
    // A read-only file stays refused (its mode bit, so that it holds for root as well).
    if (QFile::exists(fName) && !(QFile::permissions(fName) & QFileDevice::WriteOwner))
        return false;
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!writeBody(file)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool writeOnce(const QByteArray& bytes, const QString& fName, bool replace)
{
    if (replace)
        return replaceOnce([&](QIODevice& file) { return file.write(bytes) == bytes.size(); }, fName);
    QFile file(fName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return file.write(bytes) == bytes.size() && file.flush();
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

} // namespace mera

namespace mera {

bool replaceEncodedTextFile(const std::function<bool(QIODevice&)>& writeBody, const QString& fName)
{
    return replaceOnce([&](QIODevice& file) { return writeBody(file) && file.write("\r\n", 2) == 2; }, fName);
}

} // namespace mera
