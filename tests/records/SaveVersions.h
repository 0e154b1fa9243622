#pragma once

#include "records/MonthFile.h"
#include "records/RecordStore.h"

// Two versions of one large month file, for the saves that are killed or made to fail part way.
namespace mera::test {

inline void fillVersion(RecordStore& store, int records, char version)
{
    store.clear();
    for (int i = 0; i < records; ++i)
        store.append({QStringLiteral("Species %1").arg(i), QStringLiteral("Taxon"), QStringLiteral("Dunby Gravel Pits"),
                      QStringLiteral("SK2030"), QStringLiteral("55"), QStringLiteral("Hart MI"),
                      QStringLiteral("Hart MI"), QStringLiteral("05/03/2012"), QString::number(i % 7 + 1),
                      QStringLiteral("Field record / observation"), QStringLiteral("0"), QStringLiteral("Not Recorded"),
                      QStringLiteral("Not Recorded"), QStringLiteral("version ") + QLatin1Char(version)},
                     false);
}

// The bytes a save of that version writes.
inline QByteArray versionBytes(int records, char version)
{
    RecordStore store;
    fillVersion(store, records, version);
    return gridFileBytes(store, 0, u'\t') + "\r\n";
}

} // namespace mera::test
