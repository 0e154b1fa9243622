#pragma once

#include "export/ExportFormat.h"
#include "export/ExportPosition.h"
#include "export/ExportRow.h"

#include <QDate>
#include <QHash>
#include <QStringList>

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
    void buildRow(const RecordRows& rows, int row, ExportRow& out);
    const ExportNotes& notes() const { return m_notes; }

private:
    // Whether the record's species is sensitive, and its position: worked out once for each species and grid
    // reference met, since a large export meets the same few over and over.
    struct Place {
        bool sensitive = false;
        ExportPosition position;
    };
    const Place& placeOf(const RecordRows& rows, int row, bool narrow);

    ExportFormat m_format;
    DatasetInfo m_dataset;
    const SensitiveSpecies* m_sensitive;
    ExportNotes m_notes;
    QHash<QByteArray, Place> m_places; // by taxon, species and grid reference
    QByteArray m_placeKey;
    QHash<QString, int> m_idCopies;                 // for Darwin Core: copies of each record so far
    QByteArray m_idLine;
};

} // namespace mera
