#pragma once

// Records the benchmarks build their sets and month files from.
#include "records/MonthFile.h"
#include "records/RecordStore.h"
#include "records/Cp1252.h"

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

// The shipped British List and sites (read from the source tree), for records as a real month holds them.
struct ShippedNames {
    QStringList species, taxa, sites, grids;
};

inline const ShippedNames& shippedNames()
{
    static const ShippedNames names = [] {
        const auto rows = [](const char* file) {
            QFile f(QStringLiteral(MERA_SOURCE_DIR "/data/") + QLatin1String(file));
            if (!f.open(QIODevice::ReadOnly))
                qFatal("cannot read the shipped list %s", file);
            QList<QStringList> out;
            const QList<QByteArray> lines = f.readAll().split('\n');
            for (qsizetype i = 1; i < lines.size(); ++i) {
                if (!lines[i].trimmed().isEmpty())
                    out.append(QString::fromUtf8(lines[i].trimmed()).split(u'\t'));
            }
            return out;
        };
        ShippedNames n;
        for (const QStringList& row : rows("british-list.tsv")) {
            n.species << row.value(1);
            n.taxa << row.value(3);
        }
        for (const QStringList& row : rows("sites.tsv")) {
            n.sites << row.value(0);
            n.grids << row.value(1);
        }
        return n;
    }();
    return names;
}

// A March month file of `records` records from the shipped lists: common species most of the time, the rest
// of the list now and then, now and then a name not on the list, two records in three with a comment.
inline QByteArray shippedMonthBytes(int records)
{
    const ShippedNames& n = shippedNames();
    QByteArray out = RecordStore::defaultHeader().join(u'\t').toLatin1() + "\r\n";
    out.reserve(qsizetype(records) * 150);
    quint32 h = 12345;
    for (int i = 0; i < records; ++i) {
        h = h * 1664525u + 1013904223u;
        const int s = int((h >> 8) % 10 < 8 ? (h >> 12) % 120 : (h >> 12) % quint32(n.species.size()));
        const int site = int((h >> 4) % quint32(n.sites.size()));
        const QString line = n.species[s] + ((h >> 20) % 100 == 0 ? QStringLiteral("**") : QString()) + u'\t' +
                             n.taxa[s] + u'\t' + n.sites[site] + u'\t' + n.grids[site] +
                             QStringLiteral("\t55\tHart MI\tHart MI\t%1/03/2012\t%2\tField record / observation\t0\t"
                                            "Not Recorded\tNot Recorded\t")
                                 .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                 .arg(1 + (h >> 16) % 30) +
                             ((h >> 24) % 3 ? QStringLiteral("feeding by the hedge, flock of %1").arg((h >> 10) % 50)
                                            : QString()) +
                             QStringLiteral("\r\n");
        out += toCp1252(line);
    }
    return out;
}

// The same written as a month file in a folder of its own.
struct ShippedMonthFile {
    QTemporaryDir dir;
    QString path;
    explicit ShippedMonthFile(int records)
        : path(dir.path() + QStringLiteral("/Hart MI_March_2012.tsv"))
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(shippedMonthBytes(records)) < 0)
            qFatal("cannot write the month file");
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
