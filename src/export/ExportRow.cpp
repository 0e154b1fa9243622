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

void ExportRow::appendCp1252AsUtf8(QByteArrayView text, std::string& out)
{
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        // Runs of plain ASCII, the usual case, go over whole.
        const char* run = p;
        while (p < end && uchar(*p) < 0x80)
            ++p;
        if (p > run)
            out.append(run, size_t(p - run));
        if (p < end) {
            const UpperHalf& table = upperHalf();
            const size_t i = uchar(*p) - 128;
            out.append(table.bytes[i].data(), table.sizes[i]);
            ++p;
        }
    }
}

void ExportRow::endText(size_t from)
{
    Cell& cell = m_cells.emplace_back();
    cell.from = int(from);
    cell.size = int(m_utf8.size() - from);
    cell.formulaLike = readsAsFormula(QByteArrayView(m_utf8.data() + from, cell.size));
    m_utf8.push_back('\0');
}

void ExportRow::addCp1252(QByteArrayView text)
{
    const size_t from = m_utf8.size();
    appendCp1252AsUtf8(text, m_utf8);
    endText(from);
}

void ExportRow::addText(QStringView text)
{
    const size_t from = m_utf8.size();
    const QByteArray utf8 = text.toUtf8();
    m_utf8.append(utf8.constData(), size_t(utf8.size()));
    endText(from);
}

void ExportRow::addUtf8(QByteArrayView text)
{
    const size_t from = m_utf8.size();
    m_utf8.append(text.data(), size_t(text.size()));
    endText(from);
}

void ExportRow::addNumber(double value, QByteArrayView text)
{
    Cell& cell = m_cells.emplace_back();
    cell.kind = Kind::Number;
    cell.from = int(m_utf8.size());
    cell.size = int(text.size());
    cell.number = value;
    m_utf8.append(text.data(), size_t(text.size()));
    m_utf8.push_back('\0');
}

void ExportRow::appendIsoDate(int year, int month, int day, std::string& out)
{
    char iso[24];
    int n;
    if (year >= 0 && year <= 9999) {
        const auto two = [&](int at, int v) {
            iso[at] = char('0' + v / 10);
            iso[at + 1] = char('0' + v % 10);
        };
        two(0, year / 100);
        two(2, year % 100);
        iso[4] = '-';
        two(5, month);
        iso[7] = '-';
        two(8, day);
        n = 10;
    } else {
        n = std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", year, month, day);
    }
    out.append(iso, size_t(n));
}

void ExportRow::addDate(int year, int month, int day)
{
    Cell& cell = m_cells.emplace_back();
    cell.kind = Kind::Date;
    cell.from = int(m_utf8.size());
    cell.year = year;
    cell.month = quint8(month);
    cell.day = quint8(day);
    appendIsoDate(year, month, day, m_utf8);
    cell.size = int(m_utf8.size() - size_t(cell.from));
    m_utf8.push_back('\0');
}

} // namespace mera
