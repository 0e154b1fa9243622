#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace mera {

// One encrypted database connection and its prepared statements. Values reach SQL only as bound
// parameters (?1, ?2 ...); statements are prepared once and kept until the connection closes.
class SqlConnection {
public:
    // The current result row of a running statement.
    class Row {
    public:
        QString text(int column) const;
        qint64 integer(int column) const;

    private:
        friend class SqlConnection;
        explicit Row(sqlite3_stmt* statement)
            : m_statement(statement)
        {}
        sqlite3_stmt* m_statement;
    };
    using RowHandler = std::function<void(const Row&)>;

    enum class Mode { OpenExisting, CreateNew };

    SqlConnection() = default;
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // Opens the file and applies the key. A wrong key only shows at the first read.
    bool open(const QString& path, const QByteArray& key, Mode mode);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // Runs one statement with the values bound in order; onRow sees each result row.
    bool run(const QString& sql, const QVariantList& values = {}, const RowHandler& onRow = {});
    // Runs body between BEGIN IMMEDIATE and COMMIT; rolls back when body returns false.
    bool transaction(const std::function<bool()>& body);

    // The engine's words for the last failure, and its result code (0 when none).
    const QString& errorText() const { return m_error; }
    int errorCode() const { return m_errorCode; }

private:
    sqlite3_stmt* prepared(const QString& sql);
    bool fail(int code);

    sqlite3* m_db = nullptr;
    QHash<QString, sqlite3_stmt*> m_statements;
    QString m_error;
    int m_errorCode = 0;
};

} // namespace mera
