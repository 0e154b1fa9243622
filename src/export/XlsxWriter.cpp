#include "export/XlsxWriter.h"

#include "export/ExportRow.h"
#include "support/RuntimeLibrary.h"

#include <xlsxwriter.h>

#include <algorithm>

namespace mera {

namespace {
constexpr double kMinWidth = 6;
constexpr double kMaxWidth = 60;

// libxlsxwriter, with the compression and crypto libraries it brings, is loaded at the first workbook rather
// than linked: the program starts without them.
struct XlsxApi {
    decltype(&workbook_new_opt) new_opt = nullptr;
    decltype(&workbook_add_worksheet) add_worksheet = nullptr;
    decltype(&workbook_add_format) add_format = nullptr;
    decltype(&workbook_close) close = nullptr;
    decltype(&format_set_bold) set_bold = nullptr;
    decltype(&format_set_num_format) set_num_format = nullptr;
    decltype(&worksheet_write_string) write_string = nullptr;
    decltype(&worksheet_write_number) write_number = nullptr;
    decltype(&worksheet_write_datetime) write_datetime = nullptr;
    decltype(&worksheet_freeze_panes) freeze_panes = nullptr;
    decltype(&worksheet_set_column) set_column = nullptr;
    QString loadError;

    XlsxApi()
    {
        RuntimeLibrary library(QStringLiteral(MERA_XLSXWRITER_LIBRARY));
        library.resolve(new_opt, "workbook_new_opt");
        library.resolve(add_worksheet, "workbook_add_worksheet");
        library.resolve(add_format, "workbook_add_format");
        library.resolve(close, "workbook_close");
        library.resolve(set_bold, "format_set_bold");
        library.resolve(set_num_format, "format_set_num_format");
        library.resolve(write_string, "worksheet_write_string");
        library.resolve(write_number, "worksheet_write_number");
        library.resolve(write_datetime, "worksheet_write_datetime");
        library.resolve(freeze_panes, "worksheet_freeze_panes");
        library.resolve(set_column, "worksheet_set_column");
        loadError = library.error();
    }
};

// Loaded once; stays loaded until the program ends.
const XlsxApi& xlsx()
{
    static const XlsxApi api;
    return api;
}
} // namespace

struct XlsxWriter::Book {
    QByteArray fileName;
    QByteArray tempFolder;
    lxw_workbook* workbook = nullptr;
    lxw_worksheet* sheet = nullptr;
    lxw_format* header = nullptr;
    lxw_format* date = nullptr;
    lxw_row_t row = 0;
    std::vector<double> widths;
    bool failed = false;

    void widen(int col, double chars)
    {
        if (size_t(col) >= widths.size())
            widths.resize(size_t(col) + 1, kMinWidth);
        widths[size_t(col)] = std::max(widths[size_t(col)], std::min(chars + 2, kMaxWidth));
    }
    void check(lxw_error error)
    {
        if (error != LXW_NO_ERROR)
            failed = true;
    }
};

XlsxWriter::XlsxWriter(const QString& fName, const QString& tempFolder)
    : m_book(std::make_unique<Book>())
{
    m_book->fileName = fName.toLocal8Bit();
    m_book->tempFolder = tempFolder.toLocal8Bit();
    const XlsxApi& api = xlsx();
    if (!api.loadError.isEmpty())
        return;
    lxw_workbook_options options{};
    // Each row goes to the file as it is written: memory stays flat however many records there are.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_book->tempFolder.data();
    m_book->workbook = api.new_opt(m_book->fileName.constData(), &options);
    if (!m_book->workbook)
        return;
    m_book->sheet = api.add_worksheet(m_book->workbook, "Records");
    m_book->header = api.add_format(m_book->workbook);
    api.set_bold(m_book->header);
    m_book->date = api.add_format(m_book->workbook);
    api.set_num_format(m_book->date, "dd/mm/yyyy");
}

XlsxWriter::~XlsxWriter()
{
    const XlsxApi& api = xlsx();
    if (m_book->workbook)
        api.close(m_book->workbook);
}

QString XlsxWriter::libraryError()
{
    return xlsx().loadError;
}

bool XlsxWriter::isOpen() const
{
    return m_book->workbook && m_book->sheet;
}

void XlsxWriter::writeHeader(const QStringList& headings)
{
    const XlsxApi& api = xlsx();
    for (qsizetype col = 0; col < headings.size(); ++col) {
        const QByteArray text = headings[col].toUtf8();
        m_book->check(api.write_string(m_book->sheet, 0, lxw_col_t(col), text.constData(), m_book->header));
        m_book->widen(int(col), double(headings[col].size()));
    }
    api.freeze_panes(m_book->sheet, 1, 0);
    m_book->row = 1;
}

void XlsxWriter::writeRow(const ExportRow& row)
{
    const XlsxApi& api = xlsx();
    for (int col = 0; col < row.size(); ++col) {
        const ExportRow::Cell& cell = row.cell(col);
        const lxw_col_t c = lxw_col_t(col);
        switch (cell.kind) {
        case ExportRow::Kind::Number:
            m_book->check(api.write_number(m_book->sheet, m_book->row, c, cell.number, nullptr));
            m_book->widen(col, double(cell.size));
            break;
        case ExportRow::Kind::Date: {
            lxw_datetime when{cell.year, cell.month, cell.day, 0, 0, 0};
            m_book->check(api.write_datetime(m_book->sheet, m_book->row, c, &when, m_book->date));
            m_book->widen(col, 10);
            break;
        }
        case ExportRow::Kind::Text:
            if (cell.size == 0)
                break;
            m_book->check(api.write_string(m_book->sheet, m_book->row, c, row.cString(col), nullptr));
            // Bytes, not letters: a column holding accented names comes out a little wide, never too narrow.
            m_book->widen(col, double(cell.size));
            break;
        }
    }
    ++m_book->row;
}

bool XlsxWriter::close()
{
    const XlsxApi& api = xlsx();
    if (!m_book->workbook)
        return false;
    for (size_t col = 0; col < m_book->widths.size(); ++col)
        api.set_column(m_book->sheet, lxw_col_t(col), lxw_col_t(col), m_book->widths[col], nullptr);
    const lxw_error error = api.close(m_book->workbook);
    m_book->workbook = nullptr;
    return error == LXW_NO_ERROR && !m_book->failed;
}

} // namespace mera
