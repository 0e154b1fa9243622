#include "export/ExportFormat.h"

namespace mera {

namespace {
struct FormatInfo {
    ExportFormat format;
    const char* name;
    const char* title;
    const char* extension;
};
constexpr FormatInfo kFormats[] = {
    {ExportFormat::Xlsx, "xlsx", "Excel workbook (.xlsx)", ".xlsx"},
    {ExportFormat::Csv, "csv", "CSV, UTF-8 (.csv)", ".csv"},
    {ExportFormat::DarwinCore, "dwc", "Darwin Core for the NBN Atlas (.csv)", ".csv"},
    {ExportFormat::BirdTrack, "birdtrack", "BirdTrack bulk upload (.xlsx)", ".xlsx"},
};
const FormatInfo& info(ExportFormat format)
{
    return kFormats[int(format)];
}
} // namespace

std::optional<ExportFormat> exportFormatNamed(QStringView name)
{
    for (const FormatInfo& f : kFormats) {
        if (name.compare(QLatin1StringView(f.name), Qt::CaseInsensitive) == 0)
            return f.format;
    }
    return std::nullopt;
}

QString exportFormatName(ExportFormat format)
{
    return QString::fromLatin1(info(format).name);
}

QString exportFormatTitle(ExportFormat format)
{
    return QString::fromLatin1(info(format).title);
}

QString exportFormatExtension(ExportFormat format)
{
    return QString::fromLatin1(info(format).extension);
}

bool exportsWorkbook(ExportFormat format)
{
    return format == ExportFormat::Xlsx || format == ExportFormat::BirdTrack;
}

QStringList datasetLicences()
{
    return {QStringLiteral("CC0"), QStringLiteral("CC-BY"), QStringLiteral("CC-BY-NC"), QStringLiteral("OGL")};
}

} // namespace mera
