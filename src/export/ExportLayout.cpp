#include "export/ExportLayout.h"

#include "entry/DateCheck.h"
#include "export/RecordId.h"
#include "export/SensitiveSpecies.h"
#include "records/Cp1252.h"
#include "records/RecordStore.h"

#include <array>

namespace mera {

namespace {

constexpr int kFields = RecordRows::kFields;
using Fields = std::array<QByteArrayView, kFields>;

// The record's fields: its Windows-1252 bytes where it keeps them, else its text.
struct RecordView {
    const RecordRows& rows;
    int row;
    Fields bytes;
    bool narrow;
    RecordView(const RecordRows& r, int i)
        : rows(r)
        , row(i)
        , narrow(r.fieldBytes(i, bytes))
    {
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
    void utf8Line(QByteArray& out) const
    {
        out.resize(0);
        for (int f = 0; f < kFields; ++f) {
            if (f > 0)
                out.append('\t');
            if (narrow)
                ExportRow::appendCp1252AsUtf8(bytes[size_t(f)], out);
            else
                out += rows.field(row, f).toUtf8();
        }
    }
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "dd/mm/yyyy", the form records carry, read straight from the bytes; anything else as the entry check reads it.
QDate recordDate(const RecordView& record)
{
    if (record.narrow) {
        const QByteArrayView d = record.bytes[size_t(RecordField::Date)];
        if (d.size() == 10 && d[2] == '/' && d[5] == '/') {
            bool digits = true;
            for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
                digits = digits && isDigit(d[i]);
            if (digits)
                return QDate((d[6] - '0') * 1000 + (d[7] - '0') * 100 + (d[8] - '0') * 10 + (d[9] - '0'),
                             (d[3] - '0') * 10 + (d[4] - '0'), (d[0] - '0') * 10 + (d[1] - '0'));
        }
    }
    return parseRecordDate(record.text(RecordField::Date));
}

// A count is a number when it is a whole number as written: digits only, not too many to hold.
bool countValue(const RecordView& record, double& value, QByteArray& text)
{
    text = record.narrow ? record.bytes[size_t(RecordField::Quantity)].toByteArray()
                         : record.text(RecordField::Quantity).toUtf8();
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (char c : text) {
        if (!isDigit(c))
            return false;
    }
    value = text.toDouble();
    return true;
}

void addDateOrText(const RecordView& record, ExportRow& out)
{
    const QDate date = recordDate(record);
    if (date.isValid())
        out.addDate(date);
    else
        record.add(RecordField::Date, out);
}

void addCount(const RecordView& record, ExportRow& out)
{
    double value = 0;
    QByteArray text;
    if (countValue(record, value, text))
        out.addNumber(value, text);
    else
        record.add(RecordField::Quantity, out);
}

void addNumber(double value, int decimals, ExportRow& out)
{
    out.addNumber(value, QByteArray::number(value, 'f', decimals));
}

const QByteArrayView kEmpty("");

} // namespace

QDate exportRecordDate(const RecordRows& rows, int row)
{
    return recordDate(RecordView(rows, row));
}

ExportLayout::ExportLayout(ExportFormat format, DatasetInfo dataset, const SensitiveSpecies* sensitive)
    : m_format(format)
    , m_dataset(std::move(dataset))
    , m_sensitive(sensitive)
{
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
        return {QStringLiteral("Species"), QStringLiteral("Date"),      QStringLiteral("Place"),
                QStringLiteral("Grid Reference"), QStringLiteral("Count"), QStringLiteral("Observation comment"),
                QStringLiteral("Sensitive"), QStringLiteral("Observer")};
    }
    return {};
}

const ExportLayout::Place& ExportLayout::placeOf(const RecordRows& rows, int row, bool narrow)
{
    constexpr RecordField kKeyFields[] = {RecordField::Taxon, RecordField::Vernacular, RecordField::Gridref};
    m_placeKey.resize(0);
    Fields bytes;
    if (narrow)
        rows.fieldBytes(row, bytes);
    for (RecordField f : kKeyFields) {
        if (narrow)
            m_placeKey.append(bytes[size_t(f)]);
        else
            m_placeKey += rows.field(row, int(f)).toUtf8();
        m_placeKey.append('\t');
    }
    if (!narrow)
        m_placeKey.append('w'); // a wide record's key never meets a narrow one's
    auto it = m_places.constFind(m_placeKey);
    if (it != m_places.constEnd())
        return *it;
    const RecordView record(rows, row);
    Place place;
    place.sensitive = m_sensitive && !m_sensitive->isEmpty() &&
                      m_sensitive->contains(record.text(RecordField::Vernacular), record.text(RecordField::Taxon));
    place.position = exportPosition(record.text(RecordField::Gridref), place.sensitive);
    return *m_places.insert(m_placeKey, place);
}

void ExportLayout::buildRow(const RecordRows& rows, int row, ExportRow& out)
{
    out.clear();
    const RecordView record(rows, row);
    ++m_notes.records;
    if (!record.narrow)
        ++m_notes.outsideCp1252;

    const Place& place = placeOf(rows, row, record.narrow);
    const bool sensitive = place.sensitive;
    const ExportPosition& position = place.position;
    if (!position.valid) {
        if (m_notes.withoutPosition++ == 0)
            m_notes.firstWithoutPosition = m_notes.records;
    } else if (sensitive) {
        ++m_notes.blurred;
    }
    const auto addGridRef = [&] {
        if (position.valid)
            out.addText(position.gridRef);
        else
            record.add(RecordField::Gridref, out);
    };

    switch (m_format) {
    case ExportFormat::Xlsx:
    case ExportFormat::Csv:
        for (int f = 0; f < kFields; ++f) {
            const auto field = RecordField(f);
            if (field == RecordField::Gridref)
                addGridRef();
            else if (field == RecordField::Date)
                addDateOrText(record, out);
            else if (field == RecordField::Quantity)
                addCount(record, out);
            else
                record.add(field, out);
        }
        break;
    case ExportFormat::DarwinCore: {
        record.utf8Line(m_idLine);
        QString id = recordId(m_idLine);
        const int copy = ++m_idCopies[id];
        if (copy > 1)
            id = recordId(m_idLine, copy);
        out.addText(id);
        out.addText(m_dataset.datasetName);
        out.addText(m_dataset.license);
        out.addText(m_dataset.rightsHolder);
        out.addUtf8("HumanObservation");
        record.add(RecordField::Taxon, out);
        out.addText(plainName(record.text(RecordField::Vernacular)));
        addDateOrText(record, out);
        record.add(RecordField::Recorder, out);
        record.add(RecordField::Determiner, out);
        addGridRef();
        if (position.hasLatLon) {
            addNumber(position.latitude, 6, out);
            addNumber(position.longitude, 6, out);
            out.addUtf8("WGS84");
        } else {
            out.addUtf8(kEmpty);
            out.addUtf8(kEmpty);
            out.addUtf8(kEmpty);
        }
        if (position.valid)
            addNumber(position.uncertaintyMetres, 1, out);
        else
            out.addUtf8(kEmpty);
        if (sensitive)
            out.addUtf8(kEmpty);
        else
            out.addText(plainName(record.text(RecordField::Site)));
        double count = 0;
        QByteArray countText;
        if (countValue(record, count, countText)) {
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
        break;
    }
    case ExportFormat::BirdTrack:
        out.addText(plainName(record.text(RecordField::Vernacular)));
        addDateOrText(record, out);
        // The place of a sensitive species is withheld; its 10 km square stands in for it.
        if (sensitive)
            out.addText(position.valid ? position.gridRef : QString());
        else
            out.addText(plainName(record.text(RecordField::Site)));
        addGridRef();
        addCount(record, out);
        record.add(RecordField::Comments, out);
        out.addUtf8(sensitive ? QByteArrayView("Yes") : kEmpty);
        record.add(RecordField::Recorder, out);
        break;
    }
}

} // namespace mera
