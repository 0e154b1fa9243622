#include "refdb/SiteImport.h"

#include "entry/TextCheck.h"
#include "gridref/GridRef.h"
#include "gridref/GridReference.h"
#include "records/Cp1252.h"
#include "refdb/DBfuncs.h"

#include <QStringDecoder>

#include <optional>

namespace mera {

namespace {

// A society's file may come from a spreadsheet saved as UTF-8 or from an older program in the Windows
// code page; text that is not valid UTF-8 is the code page's.
QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text.startsWith(QChar(0xfeff)) ? text.mid(1) : text;
    return fromCp1252(bytes);
}

// Splits one line at the separator; a field may be quoted ("a, b" and "say ""hi""").
std::optional<QStringList> splitLine(QStringView line, QChar separator, QString& error)
{
    QStringList fields;
    QString field;
    qsizetype i = 0;
    while (true) {
        field.clear();
        if (i < line.size() && line[i] == u'"') {
            ++i;
            while (true) {
                if (i >= line.size()) {
                    error = QStringLiteral("a quoted field is not closed");
                    return std::nullopt;
                }
                if (line[i] == u'"') {
                    if (i + 1 < line.size() && line[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            if (i < line.size() && line[i] != separator) {
                error = QStringLiteral("text after a closing quote");
                return std::nullopt;
            }
        } else {
            while (i < line.size() && line[i] != separator)
                field += line[i++];
        }
        fields << field;
        if (i >= line.size())
            return fields;
        ++i; // the separator
    }
}

// "Grid Ref." and "grid reference" alike: letters only, small.
QString headerKey(const QString& heading)
{
    QString key;
    for (const QChar c : heading)
        if (c.isLetter())
            key += c.toLower();
    return key;
}

std::optional<bool> verifiedFlag(const QString& text)
{
    const QString value = text.trimmed().toLower();
    // -1 is how the society's database program writes True.
    for (const char* yes : {"", "yes", "y", "true", "1", "-1", "verified"})
        if (value == QLatin1String(yes))
            return true;
    for (const char* no : {"no", "n", "false", "0"})
        if (value == QLatin1String(no))
            return false;
    return std::nullopt;
}

struct Columns {
    qsizetype name = -1;
    qsizetype gridRef = -1;
    qsizetype verified = -1;
    qsizetype count = 0;
};

std::optional<Columns> readHeader(const QStringList& headings)
{
    Columns columns;
    columns.count = headings.size();
    for (qsizetype i = 0; i < headings.size(); ++i) {
        const QString key = headerKey(headings[i]);
        if (columns.name < 0 && (key == u"name" || key == u"site" || key == u"sitename" || key == u"location"))
            columns.name = i;
        else if (columns.gridRef < 0 && (key == u"gridref" || key == u"gridreference" || key == u"grid"))
            columns.gridRef = i;
        else if (columns.verified < 0 && key == u"verified")
            columns.verified = i;
    }
    if (columns.name < 0 || columns.gridRef < 0)
        return std::nullopt;
    return columns;
}

// Why a grid reference from the file cannot be a site's; empty when it can, with the reference as it will
// be stored (blanks taken out).
QString gridRefFault(const QString& text, QString& stored)
{
    if (text.isEmpty())
        return QStringLiteral("no grid reference");
    const GridReference ref = GridReference::parse(text);
    if (!ref.isValid())
        return QStringLiteral("grid reference: ") + gridRefFaultText(ref.fault());
    stored = ref.text();
    if (CheckGridRef(stored) != GridRefCheck::Accepted)
        return QStringLiteral("a tetrad cannot be a site's grid reference: records need its digits");
    return QString();
}

} // namespace

SiteImportPlan planSiteImport(RefDb& db, const QByteArray& fileBytes)
{
    SiteImportPlan plan;
    const QStringList lines = decode(fileBytes).split(QLatin1Char('\n'));
    std::optional<Columns> columns;
    QChar separator;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        QStringView line = lines[index];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const int lineNumber = int(index + 1);
        if (!columns) {
            separator = line.contains(u'\t') ? QLatin1Char('\t') : QLatin1Char(',');
            QString error;
            const std::optional<QStringList> headings = splitLine(line, separator, error);
            if (headings)
                columns = readHeader(*headings);
            if (!columns) {
                plan.fileError = QStringLiteral("The first line must name the columns: the site's name and its grid "
                                                "reference (and, if wanted, whether it is verified).");
                return plan;
            }
            continue;
        }

        SiteImportSkip skip;
        skip.line = lineNumber;
        const std::optional<QStringList> fields = splitLine(line, separator, skip.reason);
        if (!fields) {
            plan.skipped << skip;
            continue;
        }
        if (fields->size() != columns->count) {
            skip.reason =
                QStringLiteral("%1 fields where the first line names %2").arg(fields->size()).arg(columns->count);
            plan.skipped << skip;
            continue;
        }
        skip.name = fields->at(columns->name).trimmed();
        skip.gridRef = fields->at(columns->gridRef).trimmed();
        QString stored;
        const std::optional<bool> verified =
            columns->verified < 0 ? std::optional<bool>(true) : verifiedFlag(fields->at(columns->verified));
        if (skip.name.isEmpty())
            skip.reason = QStringLiteral("no site name");
        else if (!CheckText(skip.name))
            skip.reason = QStringLiteral("the name holds characters a site name cannot");
        else if (const QString fault = gridRefFault(skip.gridRef, stored); !fault.isEmpty())
            skip.reason = fault;
        else if (!verified)
            skip.reason = QStringLiteral("the verified flag \"%1\" is neither yes nor no")
                              .arg(fields->at(columns->verified).trimmed());
        if (!skip.reason.isEmpty()) {
            plan.skipped << skip;
            continue;
        }

        // The duplicate test of Add Site: a site whose name holds the new name is there already.
        QString matchedName;
        QString matchedKey;
        bool matchedFlag = false;
        if (FindPartialMatch(db, QStringLiteral("Sites"), QStringLiteral("Location"), QStringLiteral("GridRef"),
                             QStringLiteral("Verified"), skip.name, matchedName, matchedKey, matchedFlag)) {
            skip.reason = QStringLiteral("already present as %1 at %2").arg(matchedName, matchedKey);
        } else if (!db.errorText().isEmpty()) {
            plan = SiteImportPlan();
            plan.fileError = db.errorText();
            return plan;
        } else {
            for (qsizetype i = 0; i < plan.toAdd.size(); ++i)
                if (plan.toAdd[i].Location.contains(skip.name, Qt::CaseInsensitive))
                    skip.reason =
                        QStringLiteral("repeats %1 of line %2").arg(plan.toAdd[i].Location).arg(plan.lines[i]);
        }
        if (!skip.reason.isEmpty()) {
            plan.skipped << skip;
            continue;
        }
        plan.toAdd << SiteEntry{skip.name, stored, *verified};
        plan.lines << lineNumber;
    }
    if (!columns)
        plan.fileError = QStringLiteral("The file holds no site list.");
    return plan;
}

bool importSites(RefDb& db, const SiteImportPlan& plan)
{
    if (!plan.fileError.isEmpty())
        return false;
    return plan.toAdd.isEmpty() || db.addSites(plan.toAdd);
}

} // namespace mera
