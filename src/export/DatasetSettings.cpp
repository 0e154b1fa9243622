#include "export/DatasetSettings.h"

#include "records/Cp1252.h"
#include "records/TextFile.h"

#include <QStringList>

namespace mera {

QString datasetSettingsFile(const QString& dataFolder)
{
    return dataFolder + QStringLiteral("/export.con");
}

DatasetInfo readDatasetInfo(const QString& dataFolder)
{
    DatasetInfo info;
    QByteArray bytes;
    if (!readTextFileBytes(datasetSettingsFile(dataFolder), bytes))
        return info;
    const QStringList lines = fromCp1252(bytes).split(QStringLiteral("\r\n"));
    if (lines.size() >= 3) {
        info.datasetName = lines[0];
        info.license = lines[1];
        info.rightsHolder = lines[2];
    }
    return info;
}

bool writeDatasetInfo(const QString& dataFolder, const DatasetInfo& info)
{
    const auto line = [](const QString& text) { return QString(text).replace(u'\r', u' ').replace(u'\n', u' '); };
    return WriteTextFile(line(info.datasetName) + QStringLiteral("\r\n") + line(info.license) +
                             QStringLiteral("\r\n") + line(info.rightsHolder),
                         datasetSettingsFile(dataFolder), true);
}

} // namespace mera
