#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace mera {

// A large site with several parts is named by its abbreviation followed by the part ("WXR Dam").
struct Abbreviation {
    QString Abbreviation; // 2 to 4 capitals
    QString Site;         // the whole site's name
    QString Note;         // district or a remark
};

// The list kept beside the program; the shipped database is built from the same file.
QString abbreviationsFilePath();

// Reads the tab-separated list (UTF-8, a heading row first). False with a reason when it cannot.
bool readAbbreviations(const QString& path, QList<Abbreviation>& list, QString* errorText = nullptr);
// The same from the file's bytes. Every entry needs an abbreviation of 2 to 4 capitals and a site.
bool parseAbbreviations(const QByteArray& bytes, QList<Abbreviation>& list, QString* errorText = nullptr);

// The lines of the list of abbreviations, in alphabetical order of the abbreviation:
// "WXR Wexmoor Reservoir - Wexmoor; the reservoir and its banks" (no " - " part when there is no note).
QStringList abbreviationLines(QList<Abbreviation> list);

// The abbreviation a site name begins with ("WXR" for "WXR Dam"), or empty when it has none.
QString abbreviationOf(const QString& siteName);

} // namespace mera
