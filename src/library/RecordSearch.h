#pragma once

#include "library/RecordLibrary.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace mera {

// What to look for across every month; an empty part matches every record.
struct SearchQuery {
    QString species; // each word starts a word of the vernacular or scientific name
    QString site;    // each word lies in the site's name
    QDate from;      // inclusive; invalid: no limit
    QDate to;
    QString comment; // each word lies in the comment
    int speciesId = -1; // one species exactly (a species page); -1: any
    bool isEmpty() const;
};

std::vector<RecordRef> searchRecords(const RecordLibrary& library, const SearchQuery& query);

// The columns of a search result: the eight shown columns of the record grid, then the file.
enum class ResultColumn { Species, Taxon, Site, GridRef, Observer, Date, Number, Comments, File };
constexpr int kResultColumns = 9;
QStringList resultHeadings();
QString resultCell(const RecordLibrary& library, RecordRef ref, int column);
QStringList resultRow(const RecordLibrary& library, RecordRef ref);
// Sorts results by a column, keeping the order of equal ones.
void sortResults(const RecordLibrary& library, std::vector<RecordRef>& refs, int column, Qt::SortOrder order);

} // namespace mera
