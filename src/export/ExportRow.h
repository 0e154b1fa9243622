#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>

#include <string>
#include <vector>

namespace mera {

// One row of an export as the writers take it: each cell's text in UTF-8 in one buffer, reused from row to row,
// so that a large export allocates nothing per cell.
class ExportRow {
public:
    enum class Kind : quint8 { Text, Number, Date };
    struct Cell {
        Kind kind = Kind::Text;
        bool formulaLike = false; // a text cell a spreadsheet would read as a formula
        quint8 month = 0;         // a date's
        quint8 day = 0;
        int year = 0;
        int from = 0; // in the buffer; each cell's text is followed by a NUL there
        int size = 0;
        double number = 0;
    };

    void clear()
    {
        m_utf8.clear();
        m_cells.clear();
    }
    // Text held in Windows-1252, as the month file keeps it.
    void addCp1252(QByteArrayView text);
    void addText(QStringView text);
    void addUtf8(QByteArrayView text);
    // A number, and the text a CSV file shows for it.
    void addNumber(double value, QByteArrayView text);
    // A date; its text is the ISO form.
    void addDate(int year, int month, int day);
    void addDate(const QDate& date) { addDate(date.year(), date.month(), date.day()); }

    int size() const { return int(m_cells.size()); }
    const Cell& cell(int i) const { return m_cells[size_t(i)]; }
    QByteArrayView text(int i) const { return {m_utf8.data() + cell(i).from, cell(i).size}; }
    // The same text ending in a NUL, for C libraries.
    const char* cString(int i) const { return m_utf8.data() + cell(i).from; }

    // Windows-1252 bytes appended as UTF-8.
    static void appendCp1252AsUtf8(QByteArrayView text, std::string& out);
    // A date's ISO form appended.
    static void appendIsoDate(int year, int month, int day, std::string& out);

private:
    void endText(size_t from);
    std::string m_utf8;
    std::vector<Cell> m_cells;
};

} // namespace mera
