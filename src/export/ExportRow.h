#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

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
        qsizetype from = 0;
        qsizetype size = 0;
        double number = 0;
        QDate date;
    };

    void clear();
    // Text held in Windows-1252, as the month file keeps it.
    void addCp1252(QByteArrayView text);
    void addText(QStringView text);
    void addUtf8(QByteArrayView text);
    // A number, and the text a CSV file shows for it.
    void addNumber(double value, QByteArrayView text);
    // A date; its text is the ISO form.
    void addDate(const QDate& date);

    int size() const { return int(m_cells.size()); }
    const Cell& cell(int i) const { return m_cells[size_t(i)]; }
    QByteArrayView text(int i) const { return QByteArrayView(m_utf8).sliced(cell(i).from, cell(i).size); }

    // Windows-1252 bytes appended as UTF-8.
    static void appendCp1252AsUtf8(QByteArrayView text, QByteArray& out);

private:
    void endText(qsizetype from);
    QByteArray m_utf8;
    std::vector<Cell> m_cells;
};

} // namespace mera
