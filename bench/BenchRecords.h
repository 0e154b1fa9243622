#pragma once

// Records the benchmarks build their sets and month files from.
#include "records/MonthFile.h"
#include "records/RecordStore.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace mera::bench {

inline const QStringList kSampleSpecies = {"Robin",        "Blackbird",       "Wren",
                                           "Red Kite (R)", "Long-tailed Tit", "Great Spotted Woodpecker",
                                           "Chiffchaff",   "Goldfinch**"};
inline const QStringList kSampleSites = {"Bradgate Park",   "Swithland Wood**",
                                         "Rutland Water",   "**Garden Leicester Hart MI",
                                         "Charnwood Lodge", "Groby Pool"};

// A record as an observer sends them: a few species (taxon in step) and sites, dates and counts cycling,
// two records in three with a comment.
inline QStringList sampleRecord(int i, const QStringList& species = kSampleSpecies,
                                const QStringList& sites = kSampleSites)
{
    static const QStringList taxa = {"Erithacus rubecula",     "Turdus merula",       "Troglodytes troglodytes",
                                     "Milvus milvus",          "Aegithalos caudatus", "Dendrocopos major",
                                     "Phylloscopus collybita", "Carduelis carduelis"};
    const int s = i % int(species.size());
    return {species[s],
            taxa[s % int(taxa.size())],
            sites[i % sites.size()],
            QStringLiteral("SK%1").arg(5000 + i % 4000),
            "55",
            "Hart MI",
            "Hart MI",
            QStringLiteral("%1/03/2012").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
            QString::number(1 + i % 40),
            "Field record / observation",
            "0",
            "Not Recorded",
            "Not Recorded",
            i % 3 ? QStringLiteral("seen near the hedge, record %1").arg(i) : QString()};
}

// A record with many distinct species and sites, every one different: for the duplicate index.
inline QStringList numberedRecord(int i)
{
    return {QStringLiteral("Species %1").arg(i % 997),
            QStringLiteral("Latin name %1").arg(i % 997),
            QStringLiteral("Site %1").arg(i % 211),
            QStringLiteral("SK%1").arg(1000 + i % 211),
            QStringLiteral("55"),
            QStringLiteral("Smith J"),
            QStringLiteral("Smith J"),
            QStringLiteral("%1/03/2012").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
            QString::number(1 + i / 9973),
            QStringLiteral("Field record / observation"),
            QStringLiteral("0"),
            QStringLiteral("Not Recorded"),
            QStringLiteral("Not Recorded"),
            QStringLiteral("comment %1").arg(i)};
}

// A March month file of sample records (every eighth rare) saved in a folder of its own.
struct SampleMonthFile {
    QTemporaryDir dir;
    QString path;
    explicit SampleMonthFile(int records, const QStringList& species = kSampleSpecies,
                             const QStringList& sites = kSampleSites)
        : path(dir.path() + QStringLiteral("/Hart MI_March_2012.tsv"))
    {
        RecordStore store;
        for (int i = 0; i < records; ++i)
            store.append(sampleRecord(i, species, sites), i % 8 == 3);
        SaveRecords(store, path);
    }
};

// The yardstick every load is weighed against: the file's bytes read and split into lines.
inline qsizetype readAndSplit(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().split('\n').size();
}

} // namespace mera::bench
