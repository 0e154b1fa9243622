#pragma once

#include "records/RecordStore.h"

#include <array>

namespace mera {

// A column of the visible record grid: its heading and the record field under it.
struct ShownColumn {
    const char* heading;
    RecordField field;
};

// The one list of what the record grids show. Observer shows the Determiner, which is the user name as the
// Recorder is.
inline constexpr std::array<ShownColumn, 8> kShownColumns = {{
    {"Species", RecordField::Vernacular},
    {"Taxon", RecordField::Taxon},
    {"Site", RecordField::Site},
    {"Grid Ref", RecordField::Gridref},
    {"Observer", RecordField::Determiner},
    {"Date", RecordField::Date},
    {"Number", RecordField::Quantity},
    {"Comments", RecordField::Comments},
}};

} // namespace mera
