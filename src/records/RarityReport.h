#pragma once

#include <QString>
#include <QStringList>

namespace mera {

// A description of a rarity for the society's report form: the record's facts and the observer's words.
struct RarityReport {
    QString species; // without the rarity mark
    QString latin;
    QString date;
    QString site;
    QString gridRef;
    QString count;
    QString observer;
    QString otherObservers;
    QString conditions;
    QString description;

    // The facts of a record as the month file holds it (fourteen fields).
    static RarityReport fromRecord(const QStringList& record);
    // The text of the report, its lines parted by CR LF (a file written of it gets the last one).
    QString text() const;
};

// A file for the report beside the month file, named after it, the species and the date, that does not
// exist yet: "Hart MI_March_2012 Hoopoe 07-03-2012.txt", then "... (2).txt" and so on. Only letters,
// digits, spaces, hyphens and apostrophes of the species reach the name.
QString rarityReportPath(const QString& monthFilePath, const RarityReport& report);

} // namespace mera
