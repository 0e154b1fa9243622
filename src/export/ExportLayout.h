#pragma once

#include "export/ExportFormat.h"
#include "export/ExportPosition.h"
#include "export/ExportRow.h"
#include "export/KeyedCache.h"
#include "export/RecordId.h"

#include <QDate>
#include <QStringList>
#include <QUuid>

#include <array>
#include <string>

namespace mera {

class RecordRows;
class SensitiveSpecies;

// What an export noticed in the records, for the user to be told.
struct ExportNotes {
    int records = 0;
    int withoutPosition = 0; // a blank or bad grid reference: exported with no position
    int firstWithoutPosition = -1; // the first such record's number in the export, from 1
    int outsideCp1252 = 0;   // text the society's own month file cannot hold; the export keeps it
    int blurred = 0;         // sensitive species, positions given to the 10 km square
};

// A record's date: "dd/mm/yyyy" as records carry it, else as the entry check reads a typed date. Invalid when
// it cannot be read.
QDate exportRecordDate(const RecordRows& rows, int row);

// Turns records into the rows of one export format: the headings, then one row a record.
class ExportLayout {
public:
    ExportLayout(ExportFormat format, DatasetInfo dataset, const SensitiveSpecies* sensitive);

    QStringList headings() const;
    // Room for so many records, so that the work kept from record to record need not grow as it goes.
    void reserve(int records);
    void buildRow(const RecordRows& rows, int row, ExportRow& out);
    const ExportNotes& notes() const { return m_notes; }

private:
    friend QDate exportRecordDate(const RecordRows& rows, int row);
    struct Record;
    // What the exports make of a record's species, grid reference and site: worked out once for each met, since
    // a large export meets the same few over and over.
    struct Species {
        std::string key;
        bool sensitive = false;
        std::string vernacular; // UTF-8, without the program's markers
    };
    struct Position {
        std::string key;
        ExportPosition position;
        std::string gridRef; // UTF-8, as the exports give them
        std::string latitude;
        std::string longitude;
        std::string uncertainty;
    };
    struct Site {
        std::string key;
        std::string plain; // UTF-8, without the program's markers
    };
    struct Place {
        const Species& species;
        const Position& where;
    };
    Place placeOf(const Record& record);
    // The site without the program's markers, in UTF-8.
    const std::string& plainSite(const Record& record);
    static void addGridRef(const Record& record, const Place& place, ExportRow& out);
    void buildDarwinCore(const Record& record, const Place& place, ExportRow& out);

    ExportFormat m_format;
    DatasetInfo m_dataset;
    std::array<std::string, 3> m_datasetUtf8; // name, licence, rights holder
    const SensitiveSpecies* m_sensitive;
    ExportNotes m_notes;
    KeyedCache<Species> m_species;    // by taxon and species
    KeyedCache<Position> m_positions; // by grid reference, blurred or not
    KeyedCache<Site> m_sites;         // by the site as the record has it
    std::string m_key;
    RecordIdMaker m_idMaker;
    // For Darwin Core: copies of each record so far, by its ID, in a table with room for every record.
    struct IdCount {
        QUuid id;
        int copies = 0;
    };
    IdCount& idSlot(const QUuid& id);
    int copyOf(const QUuid& id);
    std::vector<IdCount> m_idCopies;
    size_t m_idCount = 0;
    std::string m_idLine;
};

} // namespace mera
