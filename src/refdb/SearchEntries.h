#pragma once

#include "entry/PickerSearch.h"

#include <QList>

namespace mera {

class RefDb;

// The species as the picker lists them (Speciesinorder), each with its scientific name and codes.
// False (with db.errorText()) when the database could not be read.
bool speciesSearchEntries(RefDb& db, QList<SearchEntry>& entries);

// The sites as the picker lists them (Sitesinorder); a site named by an abbreviation ("WXR Dam") also
// goes by the whole site's name from the list of abbreviations kept beside the program, when there is one.
bool siteSearchEntries(RefDb& db, QList<SearchEntry>& entries);

} // namespace mera
