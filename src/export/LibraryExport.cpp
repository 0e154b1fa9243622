#include "export/LibraryExport.h"

namespace mera {

std::vector<ExportSource> librarySources(const RecordLibrary& library, const std::vector<RecordRef>& refs)
{
    std::vector<ExportSource> sources;
    int file = -1;
    for (const RecordRef& ref : refs) {
        if (ref.file != file) {
            file = ref.file;
            sources.push_back({&library.file(file).rows, {}, false});
        }
        sources.back().rows.push_back(ref.row);
    }
    return sources;
}

} // namespace mera
