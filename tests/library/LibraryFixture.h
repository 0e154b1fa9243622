#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace mera::test {

// A data folder of month files whose lists are worked out by hand in tst_library: two users' files of the
// same month, a species spelt in another case, one with and without its rarity mark, an unverified name, a
// name the list does not know, and four files that must be left out.
struct LibraryFixture {
    static QByteArray header()
    {
        return "Vernacular\tTaxon\tSite\tGridref\tVC\tRecorder\tDeterminer\tDate\tQuantity\tMethod\tSex\tStage\t"
               "Status\tComments\r\n";
    }
    static QByteArray line(const char* species, const char* taxon, const char* site, const char* grid,
                           const char* user, const char* date, const char* number, const char* comment)
    {
        return QByteArray(species) + '\t' + taxon + '\t' + site + '\t' + grid + "\t55\t" + user + '\t' + user + '\t' +
               date + '\t' + number + "\tField record / observation\t0\tNot Recorded\tNot Recorded\t" + comment +
               "\r\n";
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    // The reference list, in British List order.
    static QStringList referenceList()
    {
        return {QStringLiteral("Red Kite (R)"), QStringLiteral("Blue Tit"), QStringLiteral("Nuthatch"),
                QStringLiteral("Wren"), QStringLiteral("Robin")};
    }
    static QByteArray march2012()
    {
        return header() + line("Robin", "Erithacus rubecula", "Bradgate Park", "SK5210", "Hart MI", "03/03/2012", "2", "singing") +
               line("Red Kite (R)", "Milvus milvus", "Swithland Wood**", "SK5412", "Hart MI", "04/03/2012", "1", "") +
               line("Wren", "Troglodytes troglodytes", "**Garden Leicester Hart MI", "SK5804", "Hart MI", "05/03/2012", "3",
                    "near the pond") +
               line("Blue Tit**", "Cyanistes caeruleus", "Bradgate Park", "SK5210", "Hart MI", "06/03/2012", "4", "");
    }
    static void writeAll(const QString& folder)
    {
        QDir().mkpath(folder);
        write(folder + QStringLiteral("/Hart MI_March_2012.tsv"), march2012());
        write(folder + QStringLiteral("/Hart MI_May_2013.tsv"),
              header() + line("robin", "Erithacus rubecula", "Bradgate Park", "SK5210", "Hart MI", "01/05/2013", "1", "nest") +
                  line("Nuthatch", "Sitta europaea", "Swithland Wood", "SK5412", "Hart MI", "02/05/2013", "2", "") +
                  line("Red Kite", "Milvus milvus", "Bradgate Park", "SK5210", "Hart MI", "10/05/2013", "1", "low over the wood") +
                  line("Snowy Thing", "Nivea res", "Bradgate Park", "SK5210", "Hart MI", "11/05/2013", "1", ""));
        write(folder + QStringLiteral("/Smith J_May_2013.tsv"),
              header() + line("Nuthatch", "Sitta europaea", "Bradgate Park", "SK5210", "Smith J", "01/05/2013", "1", "pair") +
                  line("Wren", "Troglodytes troglodytes", "Swithland Wood", "SK5412", "Smith J", "20/05/2013", "1", ""));
        write(folder + QStringLiteral("/Hart MI_June_2013.tsv"), header() + QByteArray("Wren\0\0\0\tbroken\r\n", 17));
        write(folder + QStringLiteral("/Hart MI_July_2013.tsv"), QByteArray());
        write(folder + QStringLiteral("/Hart MI_April_2013.tsv"), "Name,Count\r\nWren,3\r\n");
        write(folder + QStringLiteral("/notes.tsv"), header());
    }
};

} // namespace mera::test
