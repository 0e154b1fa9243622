#include "export/ExportLayout.h"

#include "entry/DateCheck.h"
#include "export/CsvWriter.h"
#include "export/FormulaGuard.h"
#include "export/RecordId.h"
#include "export/SensitiveSpecies.h"
#include "records/Cp1252.h"
#include "records/RecordStore.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace mera {

namespace {

constexpr int kFields = RecordRows::kFields;
using Fields = std::array<QByteArrayView, kFields>;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

struct Ymd {
    int year = 0;
    int month = 0;
    int day = 0;
    bool valid = false;
};

const QByteArrayView kEmpty("");

// Fields first to last of a line, with the tabs between them.
QByteArrayView spanOf(const Fields& b, size_t first, size_t last)
{
    return {b[first].data(), b[last].data() + b[last].size() - b[first].data()};
}
// Whether fields first to last lie one tab apart, as a line read from a file holds them.
bool inOneLine(const Fields& b, size_t first, size_t last)
{
    if (!b[first].data())
        return false;
    for (size_t f = first + 1; f <= last; ++f) {
        if (b[f].data() != b[f - 1].data() + b[f - 1].size() + 1)
            return false;
    }
    return true;
}
// Whether none of fields first to last is to be made inert.
bool noFormula(const Fields& b, size_t first, size_t last)
{
    for (size_t f = first; f <= last; ++f) {
        if (readsAsFormula(b[f]))
            return false;
    }
    return true;
}
// A date held as "dd/mm/yyyy" written at to in ISO form: its digits in the other order. The end of what was written.
char* writeIsoFromSlashed(const char* d, char* to)
{
    const char iso[10] = {d[6], d[7], d[8], d[9], '-', d[3], d[4], '-', d[0], d[1]};
    std::memcpy(to, iso, sizeof iso);
    return to + sizeof iso;
}
bool ascii(QByteArrayView bytes)
{
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    quint64 any = 0;
    for (; end - p >= 8; p += 8) {
        quint64 x;
        std::memcpy(&x, p, 8);
        any |= x;
    }
    for (; p < end; ++p)
        any |= uchar(*p);
    return (any & 0x8080808080808080ULL) == 0;
}

} // namespace

// The record's fields: its Windows-1252 bytes where it keeps them, else its text.
struct ExportLayout::Record {
    const RecordRows& rows;
    int row;
    Fields bytes;
    bool narrow;
    bool whole = false; // all fourteen fields lie in one line, one tab apart
    Record(const RecordRows& r, int i)
        : rows(r)
        , row(i)
        , narrow(r.fieldBytes(i, bytes))
    {}
    // From the line as the record set hands it over when walked in order (nullptr for a wide record).
    Record(const RecordRows& r, int i, const char* line, const quint32* ends, int fields)
        : rows(r)
        , row(i)
        , narrow(line != nullptr)
    {
        if (!narrow)
            return;
        whole = fields == kFields;
        quint32 from = 0;
        for (int f = 0; f < kFields; ++f) {
            if (f < fields) {
                bytes[size_t(f)] = QByteArrayView(line + from, qsizetype(ends[f] - from));
                from = ends[f] + 1;
            } else {
                bytes[size_t(f)] = QByteArrayView();
            }
        }
    }
    QString text(RecordField f) const
    {
        return narrow ? fromCp1252(bytes[size_t(f)].toByteArray()) : rows.field(row, int(f));
    }
    void add(RecordField f, ExportRow& out) const
    {
        if (narrow)
            out.addCp1252(bytes[size_t(f)]);
        else
            out.addText(rows.field(row, int(f)));
    }
    // The fourteen fields joined by tabs, in UTF-8.
    void utf8Line(std::string& out) const
    {
        out.clear();
        for (int f = 0; f < kFields; ++f) {
            if (f > 0)
                out.push_back('\t');
            if (narrow) {
                ExportRow::appendCp1252AsUtf8(bytes[size_t(f)], out);
            } else {
                const QByteArray utf8 = rows.field(row, f).toUtf8();
                out.append(utf8.constData(), size_t(utf8.size()));
            }
        }
    }

    // The date in ISO form appended; false, with nothing appended, when it cannot be read. "dd/mm/yyyy" has its
    // digits put in the other order as they stand.
    bool appendIsoDate(std::string& out) const
    {
        const Ymd ymd = date();
        if (!ymd.valid)
            return false;
        if (slashedDigits()) {
            char iso[10];
            writeIsoFromSlashed(bytes[size_t(RecordField::Date)].data(), iso);
            out.append(iso, sizeof iso);
        } else {
            ExportRow::appendIsoDate(ymd.year, ymd.month, ymd.day, out);
        }
        return true;
    }

    // Whether the date is held as "dd/mm/yyyy", digits where they should be.
    bool slashedDigits() const
    {
        const QByteArrayView d = bytes[size_t(RecordField::Date)];
        if (!narrow || d.size() != 10 || d[2] != '/' || d[5] != '/')
            return false;
        for (int i : {0, 1, 3, 4, 6, 7, 8, 9}) {
            if (!isDigit(d[i]))
                return false;
        }
        return true;
    }

    // "dd/mm/yyyy", the form records carry, read straight from the bytes; anything else as the entry check reads
    // it.
    Ymd date() const
    {
        Ymd ymd;
        if (slashedDigits()) {
            const QByteArrayView d = bytes[size_t(RecordField::Date)];
            ymd.year = (d[6] - '0') * 1000 + (d[7] - '0') * 100 + (d[8] - '0') * 10 + (d[9] - '0');
            ymd.month = (d[3] - '0') * 10 + (d[4] - '0');
            ymd.day = (d[0] - '0') * 10 + (d[1] - '0');
            ymd.valid = QDate::isValid(ymd.year, ymd.month, ymd.day);
            return ymd;
        }
        const QDate date = parseRecordDate(text(RecordField::Date));
        if (date.isValid()) {
            date.getDate(&ymd.year, &ymd.month, &ymd.day);
            ymd.valid = true;
        }
        return ymd;
    }

    // A count is a number when it is a whole number as written: digits only, not too many to hold. text is the
    // count in UTF-8 (held in holder for a record that keeps its text).
    bool count(double& value, QByteArrayView& text, QByteArray& holder) const
    {
        if (narrow) {
            text = bytes[size_t(RecordField::Quantity)];
        } else {
            holder = rows.field(row, int(RecordField::Quantity)).toUtf8();
            text = holder;
        }
        if (text.isEmpty() || text.size() > 9)
            return false;
        int whole = 0;
        for (char c : text) {
            if (!isDigit(c))
                return false;
            whole = whole * 10 + (c - '0');
        }
        value = whole;
        return true;
    }

    void addDateOrText(ExportRow& out) const
    {
        const Ymd ymd = date();
        if (ymd.valid)
            out.addDate(ymd.year, ymd.month, ymd.day);
        else
            add(RecordField::Date, out);
    }

    void addCount(ExportRow& out) const
    {
        double value = 0;
        QByteArrayView text;
        QByteArray holder;
        if (count(value, text, holder))
            out.addNumber(value, text);
        else
            add(RecordField::Quantity, out);
    }
};

QDate exportRecordDate(const RecordRows& rows, int row)
{
    const Ymd ymd = ExportLayout::Record(rows, row).date();
    return ymd.valid ? QDate(ymd.year, ymd.month, ymd.day) : QDate();
}

ExportLayout::ExportLayout(ExportFormat format, DatasetInfo dataset, const SensitiveSpecies* sensitive)
    : m_format(format)
    , m_dataset(std::move(dataset))
    , m_sensitive(sensitive)
{
    const QString* texts[] = {&m_dataset.datasetName, &m_dataset.license, &m_dataset.rightsHolder};
    for (size_t i = 0; i < m_datasetUtf8.size(); ++i) {
        m_datasetUtf8[i] = texts[i]->toUtf8().toStdString();
        appendCsvField(m_datasetUtf8[i], readsAsFormula(QByteArrayView(m_datasetUtf8[i])), m_datasetCsv);
        m_datasetCsv.push_back(',');
    }
    m_datasetCsv.append("HumanObservation");
}

IdCopies::IdCopies(int records)
{
    size_t size = 64;
    while (size < 2 * size_t(records))
        size *= 2;
    m_table.assign(size, {});
}

IdCopies::IdCount& IdCopies::slot(const QUuid& id)
{
    const size_t mask = m_table.size() - 1;
    // The IDs are hashes already: their first bits place them.
    size_t i = size_t(id.data1) & mask;
    while (m_table[i].copies > 0 && m_table[i].id != id)
        i = (i + 1) & mask;
    return m_table[i];
}

int IdCopies::copyOf(const QUuid& id)
{
    if (2 * (m_count + 1) > m_table.size()) {
        std::vector<IdCount> old(2 * m_table.size());
        old.swap(m_table);
        for (const IdCount& entry : old) {
            if (entry.copies > 0)
                slot(entry.id) = entry;
        }
    }
    IdCount& entry = slot(id);
    if (entry.copies == 0) {
        entry.id = id;
        ++m_count;
    }
    return ++entry.copies;
}

void ExportLayout::addNotes(const ExportNotes& more)
{
    m_notes.records += more.records;
    m_notes.withoutPosition += more.withoutPosition;
    if (more.firstWithoutPosition > 0 &&
        (m_notes.firstWithoutPosition < 0 || more.firstWithoutPosition < m_notes.firstWithoutPosition))
        m_notes.firstWithoutPosition = more.firstWithoutPosition;
    m_notes.outsideCp1252 += more.outsideCp1252;
    m_notes.blurred += more.blurred;
}

QStringList ExportLayout::headings() const
{
    switch (m_format) {
    case ExportFormat::Xlsx:
    case ExportFormat::Csv:
        return {QStringLiteral("Vernacular"), QStringLiteral("Taxon"),   QStringLiteral("Site"),
                QStringLiteral("Gridref"),    QStringLiteral("VC"),      QStringLiteral("Recorder"),
                QStringLiteral("Determiner"), QStringLiteral("Date"),    QStringLiteral("Quantity"),
                QStringLiteral("Method"),     QStringLiteral("Sex"),     QStringLiteral("Stage"),
                QStringLiteral("Status"),     QStringLiteral("Comments")};
    case ExportFormat::DarwinCore:
        // The atlas's upload template: its required terms first, then the desirable and the further ones we fill.
        return {QStringLiteral("occurrenceID"),
                QStringLiteral("datasetName"),
                QStringLiteral("license"),
                QStringLiteral("rightsHolder"),
                QStringLiteral("basisOfRecord"),
                QStringLiteral("scientificName"),
                QStringLiteral("vernacularName"),
                QStringLiteral("eventDate"),
                QStringLiteral("recordedBy"),
                QStringLiteral("identifiedBy"),
                QStringLiteral("gridReference"),
                QStringLiteral("decimalLatitude"),
                QStringLiteral("decimalLongitude"),
                QStringLiteral("geodeticDatum"),
                QStringLiteral("coordinateUncertaintyInMeters"),
                QStringLiteral("locality"),
                QStringLiteral("individualCount"),
                QStringLiteral("organismQuantity"),
                QStringLiteral("organismQuantityType"),
                QStringLiteral("occurrenceStatus"),
                QStringLiteral("occurrenceRemarks"),
                QStringLiteral("informationWithheld"),
                QStringLiteral("dataGeneralizations")};
    case ExportFormat::BirdTrack:
        // The bulk-upload tool's column headers, as its guide spells them.
        return {QStringLiteral("Species"),        QStringLiteral("Date"),    QStringLiteral("Place"),
                QStringLiteral("Grid Reference"), QStringLiteral("Count"),   QStringLiteral("Observation comment"),
                QStringLiteral("Sensitive"),      QStringLiteral("Observer")};
    }
    return {};
}

ExportLayout::Place ExportLayout::placeOf(const Record& record)
{
    const auto keyOf = [&](std::initializer_list<RecordField> fields) {
        m_key.clear();
        for (RecordField f : fields) {
            if (record.narrow) {
                const QByteArrayView bytes = record.bytes[size_t(f)];
                m_key.append(bytes.data(), size_t(bytes.size()));
            } else {
                const QByteArray utf8 = record.text(f).toUtf8();
                m_key.append(utf8.constData(), size_t(utf8.size()));
            }
            m_key.push_back('\t');
        }
        if (!record.narrow)
            m_key.push_back('w'); // a wide record's key never meets a narrow one's
        return QByteArrayView(m_key.data(), qsizetype(m_key.size()));
    };
    // A narrow record's names lie side by side in its line: they are a key as they stand (with one tab in it, where
    // a key put together has two).
    const Fields& b = record.bytes;
    const QByteArrayView speciesKey =
        record.narrow && inOneLine(b, size_t(RecordField::Vernacular), size_t(RecordField::Taxon))
            ? spanOf(b, size_t(RecordField::Vernacular), size_t(RecordField::Taxon))
            : keyOf({RecordField::Taxon, RecordField::Vernacular});
    const Species& species = m_species.get(speciesKey, [&](Species& s) {
        s.sensitive = m_sensitive && !m_sensitive->isEmpty() &&
                      m_sensitive->contains(record.text(RecordField::Vernacular), record.text(RecordField::Taxon));
        s.vernacular = plainName(record.text(RecordField::Vernacular)).toStdString();
        appendCsvField(s.vernacular, readsAsFormula(QByteArrayView(s.vernacular)), s.vernacularCsv);
    });
    // The same for the grid reference alone (no tab, where a key put together has one).
    QByteArrayView key = b[size_t(RecordField::Gridref)];
    if (!record.narrow || !key.data() || species.sensitive) {
        key = keyOf({RecordField::Gridref});
        if (species.sensitive) {
            m_key.push_back('b');
            key = QByteArrayView(m_key.data(), qsizetype(m_key.size()));
        }
    }
    const Position& where = m_positions.get(key, [&](Position& p) {
        if (m_shared && m_shared->find(key, p))
            return;
        // The fourteen fields' layouts give the grid reference alone.
        const bool latLon = m_format != ExportFormat::Csv && m_format != ExportFormat::Xlsx;
        p.position = exportPosition(record.text(RecordField::Gridref), species.sensitive, latLon);
        const ExportPosition& position = p.position;
        p.gridRef = position.gridRef.toStdString();
        if (position.hasLatLon) {
            p.latitude = QByteArray::number(position.latitude, 'f', 6).toStdString();
            p.longitude = QByteArray::number(position.longitude, 'f', 6).toStdString();
        }
        if (position.valid && latLon)
            p.uncertainty = QByteArray::number(position.uncertaintyMetres, 'f', 1).toStdString();
        appendCsvField(p.gridRef, readsAsFormula(QByteArrayView(p.gridRef)), p.gridRefCsv);
        if (m_shared)
            m_shared->add(p);
    });
    return {species, where};
}

const std::string& ExportLayout::plainSite(const Record& record)
{
    return siteOf(record).plain;
}

const ExportLayout::Site& ExportLayout::siteOf(const Record& record)
{
    m_key.clear();
    if (record.narrow) {
        const QByteArrayView site = record.bytes[size_t(RecordField::Site)];
        m_key.append(site.data(), size_t(site.size()));
    } else {
        m_key = record.text(RecordField::Site).toStdString();
        m_key.push_back('\t'); // a wide record's key never meets a narrow one's
    }
    return m_sites.get(QByteArrayView(m_key.data(), qsizetype(m_key.size())), [&](Site& site) {
        site.plain = plainName(record.text(RecordField::Site)).toStdString();
        appendCsvField(site.plain, readsAsFormula(QByteArrayView(site.plain)), site.plainCsv);
    });
}

void ExportLayout::addGridRef(const Record& record, const Place& place, ExportRow& out)
{
    if (place.where.position.valid)
        out.addUtf8(place.where.gridRef);
    else
        record.add(RecordField::Gridref, out);
}

ExportLayout::Place ExportLayout::noteRecord(const Record& record)
{
    ++m_notes.records;
    const int number = m_next++;
    if (!record.narrow)
        ++m_notes.outsideCp1252;
    const Place place = placeOf(record);
    if (!place.where.position.valid) {
        if (m_notes.withoutPosition++ == 0)
            m_notes.firstWithoutPosition = number;
    } else if (place.species.sensitive) {
        ++m_notes.blurred;
    }
    return place;
}

void ExportLayout::appendCsvRow(const RecordRows& rows, int row, const char* line, const quint32* ends, int fields,
                                std::string& out)
{
    appendCsvRow(Record(rows, row, line, ends, fields), out);
}

void ExportLayout::appendCsvRow(const Record& record, std::string& out)
{
    if ((m_format != ExportFormat::Csv && m_format != ExportFormat::DarwinCore) || !record.narrow) {
        buildRow(record.rows, record.row, m_row);
        mera::appendCsvRow(m_row, out);
        return;
    }
    const Place place = noteRecord(record);
    if (m_format == ExportFormat::DarwinCore) {
        appendDarwinCoreCsv(record, place, out);
        return;
    }
    if (record.whole && appendPlainCsvLine(record, place, out))
        return;
    const Fields& b = record.bytes;
    // Fields first to last and the comma after them: over whole, tabs turned to commas (the tab that follows them
    // too, in a whole line), where none needs quoting, converting or making inert (the usual case); else one by one.
    const auto fields = [&](RecordField first, RecordField last) {
        const size_t from = size_t(first);
        const size_t to = size_t(last);
        if ((record.whole || inOneLine(b, from, to)) && noFormula(b, from, to)) {
            const QByteArrayView run = spanOf(b, from, to);
            if (record.whole) {
                if (appendPlainFields(QByteArrayView(run.data(), run.size() + 1), out))
                    return;
            } else if (appendPlainFields(run, out)) {
                out.push_back(',');
                return;
            }
        }
        for (size_t f = from; f <= to; ++f) {
            appendCsvCp1252Field(b[f], out, m_scratch);
            out.push_back(',');
        }
    };
    fields(RecordField::Vernacular, RecordField::Site);
    if (place.where.position.valid)
        out.append(place.where.gridRefCsv);
    else
        appendCsvCp1252Field(b[size_t(RecordField::Gridref)], out, m_scratch);
    out.push_back(',');
    fields(RecordField::VC, RecordField::Determiner);
    if (!record.appendIsoDate(out))
        appendCsvCp1252Field(b[size_t(RecordField::Date)], out, m_scratch);
    out.push_back(',');
    // Counts need nothing of their own: a count that is a number is digits, which CSV writes as they stand.
    fields(RecordField::Quantity, RecordField::Status);
    // Comments hold commas often enough to go apart.
    appendCsvCp1252Field(b[size_t(RecordField::Comments)], out, m_scratch);
    out.append("\r\n");
}

// The usual record, written in one go into room made for it: a whole line of ASCII, nothing to quote but the
// comment, no field to make inert, a date that reads. False, with nothing appended, for any other.
bool ExportLayout::appendPlainCsvLine(const Record& record, const Place& place, std::string& out)
{
    const Fields& b = record.bytes;
    const auto run = [&](RecordField first, RecordField last) {
        // With the tab after the last, which becomes the comma that follows it.
        const QByteArrayView span = spanOf(b, size_t(first), size_t(last));
        return QByteArrayView(span.data(), span.size() + 1);
    };
    if (!place.where.position.valid || !record.slashedDigits() || !record.date().valid ||
        !noFormula(b, size_t(RecordField::Vernacular), size_t(RecordField::Status)))
        return false;
    const size_t from = out.size();
    const QByteArrayView line = spanOf(b, 0, kFields - 1);
    out.resize(from + size_t(line.size()) + place.where.gridRefCsv.size() + 16);
    char* to = writePlainFields(run(RecordField::Vernacular, RecordField::Site), out.data() + from);
    if (to) {
        std::memcpy(to, place.where.gridRefCsv.data(), place.where.gridRefCsv.size());
        to += place.where.gridRefCsv.size();
        *to++ = ',';
        to = writePlainFields(run(RecordField::VC, RecordField::Determiner), to);
    }
    if (to) {
        // "dd/mm/yyyy", checked above.
        to = writeIsoFromSlashed(b[size_t(RecordField::Date)].data(), to);
        *to++ = ',';
        to = writePlainFields(run(RecordField::Quantity, RecordField::Status), to);
    }
    if (to)
        to = writeAsciiField(b[size_t(RecordField::Comments)], to);
    if (!to) {
        out.resize(from);
        return false;
    }
    *to++ = '\r';
    *to++ = '\n';
    out.resize(size_t(to - out.data()));
    return true;
}

void ExportLayout::buildRow(const RecordRows& rows, int row, ExportRow& out)
{
    out.clear();
    const Record record(rows, row);
    const Place place = noteRecord(record);

    switch (m_format) {
    case ExportFormat::Xlsx:
    case ExportFormat::Csv:
        for (int f = 0; f < kFields; ++f) {
            const auto field = RecordField(f);
            if (field == RecordField::Gridref)
                addGridRef(record, place, out);
            else if (field == RecordField::Date)
                record.addDateOrText(out);
            else if (field == RecordField::Quantity)
                record.addCount(out);
            else
                record.add(field, out);
        }
        break;
    case ExportFormat::DarwinCore:
        buildDarwinCore(record, place, out);
        break;
    case ExportFormat::BirdTrack:
        out.addUtf8(place.species.vernacular);
        record.addDateOrText(out);
        // The place of a sensitive species is withheld; its 10 km square stands in for it.
        if (place.species.sensitive)
            out.addUtf8(place.where.position.valid ? QByteArrayView(place.where.gridRef) : kEmpty);
        else
            out.addUtf8(plainSite(record));
        addGridRef(record, place, out);
        record.addCount(out);
        record.add(RecordField::Comments, out);
        out.addUtf8(place.species.sensitive ? QByteArrayView("Yes") : kEmpty);
        record.add(RecordField::Recorder, out);
        break;
    }
}

void ExportLayout::makeId(const Record& record)
{
    // A line of ASCII is its own UTF-8: it is hashed where it lies.
    const Fields& b = record.bytes;
    if (record.narrow && inOneLine(b, 0, kFields - 1)) {
        const QByteArrayView line = spanOf(b, 0, kFields - 1);
        if (ascii(line)) {
            m_lastId = m_idMaker.id(line);
            return;
        }
    }
    record.utf8Line(m_idLine);
    m_lastId = m_idMaker.id(m_idLine);
}

// The same cells as buildDarwinCore gives, straight from a narrow record's bytes.
void ExportLayout::appendDarwinCoreCsv(const Record& record, const Place& place, std::string& out)
{
    const ExportPosition& position = place.where.position;
    const bool sensitive = place.species.sensitive;
    const Fields& b = record.bytes;
    const auto field = [&](RecordField f) {
        appendCsvCp1252Field(b[size_t(f)], out, m_scratch);
        out.push_back(',');
    };
    makeId(record);
    RecordIdMaker::appendText(m_lastId, out);
    out.push_back(',');
    out.append(m_datasetCsv);
    out.push_back(',');
    field(RecordField::Taxon);
    out.append(place.species.vernacularCsv);
    out.push_back(',');
    if (record.appendIsoDate(out))
        out.push_back(',');
    else
        field(RecordField::Date);
    field(RecordField::Recorder);
    field(RecordField::Determiner);
    if (position.valid) {
        out.append(place.where.gridRefCsv);
        out.push_back(',');
    } else {
        field(RecordField::Gridref);
    }
    if (position.hasLatLon) {
        out.append(place.where.latitude);
        out.push_back(',');
        out.append(place.where.longitude);
        out.append(",WGS84,");
    } else {
        out.append(",,,");
    }
    if (position.valid)
        out.append(place.where.uncertainty);
    out.push_back(',');
    if (!sensitive)
        out.append(siteOf(record).plainCsv);
    out.push_back(',');
    double count = 0;
    QByteArrayView countText;
    QByteArray holder;
    if (record.count(count, countText, holder)) {
        out.append(countText.data(), size_t(countText.size()));
        out.append(",,,");
    } else {
        out.push_back(',');
        field(RecordField::Quantity);
        if (!countText.isEmpty())
            out.append("individuals");
        out.push_back(',');
    }
    out.append("present,");
    field(RecordField::Comments);
    if (sensitive)
        out.append("Site name withheld: sensitive species");
    out.push_back(',');
    if (sensitive && position.valid)
        out.append("Grid reference and position given to the 10 km square");
    out.append("\r\n");
}

QUuid ExportLayout::copyId(const RecordRows& rows, int row, int copy)
{
    Record(rows, row).utf8Line(m_idLine);
    return m_idMaker.id(m_idLine, copy);
}

void ExportLayout::buildDarwinCore(const Record& record, const Place& place, ExportRow& out)
{
    const ExportPosition& position = place.where.position;
    const bool sensitive = place.species.sensitive;
    makeId(record);
    m_idLine.clear();
    RecordIdMaker::appendText(m_lastId, m_idLine);
    out.addUtf8(m_idLine);
    for (const std::string& text : m_datasetUtf8)
        out.addUtf8(text);
    out.addUtf8("HumanObservation");
    record.add(RecordField::Taxon, out);
    out.addUtf8(place.species.vernacular);
    record.addDateOrText(out);
    record.add(RecordField::Recorder, out);
    record.add(RecordField::Determiner, out);
    addGridRef(record, place, out);
    if (position.hasLatLon) {
        out.addNumber(position.latitude, place.where.latitude);
        out.addNumber(position.longitude, place.where.longitude);
        out.addUtf8("WGS84");
    } else {
        out.addUtf8(kEmpty);
        out.addUtf8(kEmpty);
        out.addUtf8(kEmpty);
    }
    if (position.valid)
        out.addNumber(position.uncertaintyMetres, place.where.uncertainty);
    else
        out.addUtf8(kEmpty);
    if (sensitive)
        out.addUtf8(kEmpty);
    else
        out.addUtf8(plainSite(record));
    double count = 0;
    QByteArrayView countText;
    QByteArray holder;
    if (record.count(count, countText, holder)) {
        out.addNumber(count, countText);
        out.addUtf8(kEmpty);
        out.addUtf8(kEmpty);
    } else {
        out.addUtf8(kEmpty);
        record.add(RecordField::Quantity, out);
        out.addUtf8(countText.isEmpty() ? kEmpty : QByteArrayView("individuals"));
    }
    out.addUtf8("present");
    record.add(RecordField::Comments, out);
    out.addUtf8(sensitive ? QByteArrayView("Site name withheld: sensitive species") : kEmpty);
    out.addUtf8(sensitive && position.valid ? QByteArrayView("Grid reference and position given to the 10 km square")
                                            : kEmpty);
}

} // namespace mera
