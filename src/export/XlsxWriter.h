#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace mera {

class ExportRow;

// One worksheet of records written with libxlsxwriter: a bold header row, frozen; text as text (never a
// formula, whatever it starts with), numbers as numbers, dates as dates shown day/month/year; columns sized to
// what they hold. Rows go out as they come, so a large export is not held in memory.
class XlsxWriter {
public:
    explicit XlsxWriter(const QString& fName, const QString& tempFolder);
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    // Why libxlsxwriter could not be loaded; empty when it was.
    static QString libraryError();

    bool isOpen() const;
    void writeHeader(const QStringList& headings);
    void writeRow(const ExportRow& row);
    // Finishes the file. False when it could not be written.
    bool close();

private:
    struct Book;
    std::unique_ptr<Book> m_book;
};

} // namespace mera
