#pragma once

#include "library/RecordLibrary.h"
#include "library/SpeciesLists.h"

#include <QDate>
#include <QString>

#include <vector>

namespace mera {

// The records a list is made from, in file order: every record for the life list, the records dated in the year
// for a year list, the records at the site for a site list.
std::vector<RecordRef> listRecords(const RecordLibrary& library, ListKind kind, int year = 0, int site = -1);

// A date typed for a search: dd/mm/yyyy, or d/m/yyyy; invalid when it does not read.
QDate typedSearchDate(const QString& text);

} // namespace mera
