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
#include <mutex>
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
    // The place in the export, from 1, of the next record built: layouts on other threads build parts of one
    // export, and the notes count records by their place in the whole.
    void startAt(int number) { m_next = number; }
    // A Darwin Core row's occurrenceID is the ID of its record's first copy: counting copies is the caller's
    // (rows built apart meet in order only when written), and copyId gives a later copy's.
    void buildRow(const RecordRows& rows, int row, ExportRow& out);
    // The record as a CSV line, from its line as RecordRows::forEachLine hands it over: straight from its bytes
    // where it keeps them, with nothing built between.
    void appendCsvRow(const RecordRows& rows, int row, const char* line, const quint32* ends, int fields,
                      std::string& out);
    // The ID of the last row built.
    const QUuid& lastId() const { return m_lastId; }
    QUuid copyId(const RecordRows& rows, int row, int copy);
    const ExportNotes& notes() const { return m_notes; }
    // Another layout's notes added to these, for the parts of one export.
    void addNotes(const ExportNotes& more);

    // Positions worked out by the layouts building one export on several threads, so that each is worked out once
    // (the datum change is the dearest part of a record); each layout keeps its own copies as well.
    class SharedPositions;
    void sharePositions(SharedPositions* shared) { m_shared = shared; }

private:
    friend QDate exportRecordDate(const RecordRows& rows, int row);
    struct Record;
    // What the exports make of a record's species, grid reference and site: worked out once for each met, since
    // a large export meets the same few over and over.
    struct Species {
        std::string key;
        bool sensitive = false;
        std::string vernacular;    // UTF-8, without the program's markers
        std::string vernacularCsv; // the same as a CSV field
    };
    struct Position {
        std::string key;
        ExportPosition position;
        std::string gridRef; // UTF-8, as the exports give them
        std::string latitude;
        std::string longitude;
        std::string uncertainty;
        std::string gridRefCsv; // as a CSV field
    };
    struct Site {
        std::string key;
        std::string plain;    // UTF-8, without the program's markers
        std::string plainCsv; // the same as a CSV field
    };
    struct Place {
        const Species& species;
        const Position& where;
    };
    void appendCsvRow(const Record& record, std::string& out);
    bool appendPlainCsvLine(const Record& record, const Place& place, std::string& out);
    Place placeOf(const Record& record);
    // The site without the program's markers, in UTF-8.
    const std::string& plainSite(const Record& record);
    const Site& siteOf(const Record& record);
    static void addGridRef(const Record& record, const Place& place, ExportRow& out);
    Place noteRecord(const Record& record);
    void buildDarwinCore(const Record& record, const Place& place, ExportRow& out);
    void appendDarwinCoreCsv(const Record& record, const Place& place, std::string& out);
    void makeId(const Record& record);

    ExportFormat m_format;
    DatasetInfo m_dataset;
    std::array<std::string, 3> m_datasetUtf8; // name, licence, rights holder
    std::string m_datasetCsv;                 // the same as CSV fields, and the basis of record
    const SensitiveSpecies* m_sensitive;
    ExportNotes m_notes;
    KeyedCache<Species> m_species;    // by taxon and species
    KeyedCache<Position> m_positions; // by grid reference, blurred or not
    SharedPositions* m_shared = nullptr;
    KeyedCache<Site> m_sites; // by the site as the record has it
    std::string m_key;
    std::string m_scratch;
    int m_next = 1;
    RecordIdMaker m_idMaker;
    QUuid m_lastId;
    std::string m_idLine;
    ExportRow m_row;
};

class ExportLayout::SharedPositions {
public:
    bool find(QByteArrayView key, Position& out) const
    {
        const std::lock_guard lock(m_mutex);
        const Position* found = m_positions.find(key);
        if (found)
            out = *found;
        return found != nullptr;
    }
    void add(const Position& position)
    {
        const std::lock_guard lock(m_mutex);
        m_positions.get(position.key, [&](Position& kept) { kept = position; });
    }

private:
    mutable std::mutex m_mutex;
    KeyedCache<Position> m_positions;
};

// Copies of each record so far in a Darwin Core export, by the ID of its first copy, in a table with room for
// every record.
class IdCopies {
public:
    explicit IdCopies(int records);
    // Which copy this one is, from 1.
    int copyOf(const QUuid& id);
    // Asks for the ID's place in the table ahead of copyOf: a large table is mostly out of the cache, and many
    // asked at once arrive together.
    void prefetch(const QUuid& id) const { __builtin_prefetch(&m_table[size_t(id.data1) & (m_table.size() - 1)]); }

private:
    struct IdCount {
        QUuid id;
        int copies = 0;
    };
    IdCount& slot(const QUuid& id);
    std::vector<IdCount> m_table;
    size_t m_count = 0;
};

} // namespace mera
