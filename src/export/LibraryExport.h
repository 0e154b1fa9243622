#pragma once

#include "export/Exporter.h"
#include "library/RecordLibrary.h"

#include <vector>

namespace mera {

// Records of My Records to export, in the order given: one source for each run of records from one file.
std::vector<ExportSource> librarySources(const RecordLibrary& library, const std::vector<RecordRef>& refs);

} // namespace mera
