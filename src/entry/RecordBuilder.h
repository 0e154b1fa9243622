#pragma once

#include <QString>
#include <QStringList>

namespace mera {

// What the entry area holds when "Add" is pressed.
struct RecordEntry {
    QString species;              // cboSpecies
    bool speciesVerified = false; // chkSpecies
    QString latin;                // txtLatin
    QString site;                 // cboSite
    bool siteVerified = false;    // chkSite
    QString grid;                 // txtGrid
    QString date;                 // txtDate, as typed
    QString num;                  // txtNum
    QString comment;              // txtComment
    QString recorder;             // txtUser: recorder and determiner
    QString userName;             // the observer's name and town, for the garden site
    QString userTown;
};

// The fourteen fields of the record: unverified names marked "**", the date as "dd/mm/yyyy".
QStringList buildRecord(const RecordEntry& entry);

// The record as a line of text: the fields joined by tabs.
QString recordLine(const QStringList& fields);

// A rare species carries "(R)" in its name, in any case.
bool isRareSpecies(const QString& species);

// The record's site rule: the site text is "My Garden" in any case, blanks counted.
bool isMyGardenSite(const QString& siteText);

// The site picker's rule: the same, with surrounding blanks ignored.
bool isMyGardenPick(const QString& siteText);

} // namespace mera
