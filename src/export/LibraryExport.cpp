#include "export/LibraryExport.h"

#include <map>

namespace mera {

std::vector<ExportSource> librarySources(const RecordLibrary& library, const std::vector<RecordRef>& refs)
{
    std::vector<ExportSource> sources;
    // The library keeps a file's bytes, not its rows: each file named is made into rows once.
    std::map<int, std::shared_ptr<const RecordRows>> made;
    int file = -1;
    for (const RecordRef& ref : refs) {
        if (ref.file != file) {
            file = ref.file;
            std::shared_ptr<const RecordRows>& rows = made[file];
            if (!rows)
                rows = std::make_shared<const RecordRows>(library.file(file).rows.toRecordRows());
            sources.push_back({rows.get(), {}, false, rows});
        }
        sources.back().rows.push_back(ref.row);
    }
    return sources;
}

} // namespace mera
