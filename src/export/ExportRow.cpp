#include "export/ExportRow.h"

#include "export/FormulaGuard.h"
#include "records/Cp1252.h"

#include <array>
#include <cstdio>

namespace mera {

namespace {
// The UTF-8 bytes of the 128 upper characters of Windows-1252, worked out once.
struct UpperHalf {
    std::array<std::array<char, 4>, 128> bytes{};
    std::array<quint8, 128> sizes{};
    UpperHalf()
    {
        for (int i = 0; i < 128; ++i) {
            const QByteArray utf8 = fromCp1252(QByteArray(1, char(128 + i))).toUtf8();
            sizes[size_t(i)] = quint8(utf8.size());
            for (qsizetype k = 0; k < utf8.size() && k < 4; ++k)
                bytes[size_t(i)][size_t(k)] = utf8[k];
        }
    }
};
const UpperHalf& upperHalf()
{
    static const UpperHalf table;
    return table;
}
} // namespace

void ExportRow::appendCp1252AsUtf8(QByteArrayView text, QByteArray& out)
{
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        // Runs of plain ASCII, the usual case, go over whole.
        const char* run = p;
        while (p < end && uchar(*p) < 0x80)
            ++p;
        if (p > run)
            out.append(run, p - run);
        if (p < end) {
            const UpperHalf& table = upperHalf();
            const size_t i = uchar(*p) - 128;
            out.append(table.bytes[i].data(), table.sizes[i]);
            ++p;
        }
    }
}

void ExportRow::clear()
{
    m_utf8.resize(0);
    m_cells.clear();
}

void ExportRow::endText(qsizetype from)
{
    Cell cell;
    cell.from = from;
    cell.size = m_utf8.size() - from;
    cell.formulaLike = readsAsFormula(QByteArrayView(m_utf8).sliced(from));
    m_cells.push_back(cell);
}

void ExportRow::addCp1252(QByteArrayView text)
{
    const qsizetype from = m_utf8.size();
    appendCp1252AsUtf8(text, m_utf8);
    endText(from);
}

void ExportRow::addText(QStringView text)
{
    const qsizetype from = m_utf8.size();
    m_utf8 += text.toUtf8();
    endText(from);
}

void ExportRow::addUtf8(QByteArrayView text)
{
    const qsizetype from = m_utf8.size();
    m_utf8.append(text);
    endText(from);
}

void ExportRow::addNumber(double value, QByteArrayView text)
{
    Cell cell;
    cell.kind = Kind::Number;
    cell.from = m_utf8.size();
    m_utf8.append(text);
    cell.size = text.size();
    cell.number = value;
    m_cells.push_back(cell);
}

void ExportRow::addDate(const QDate& date)
{
    Cell cell;
    cell.kind = Kind::Date;
    cell.from = m_utf8.size();
    char iso[16];
    const int n = std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", date.year(), date.month(), date.day());
    m_utf8.append(iso, n);
    cell.size = n;
    cell.date = date;
    m_cells.push_back(cell);
}

} // namespace mera
