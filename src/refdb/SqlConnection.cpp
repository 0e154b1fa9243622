#include "refdb/SqlConnection.h"

#include <QFile>

#include <sqlite3.h>

namespace mera {

QString SqlConnection::Row::text(int column) const
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column)) : QString();
}

qint64 SqlConnection::Row::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

SqlConnection::~SqlConnection()
{
    close();
}

bool SqlConnection::open(const QString& path, const QByteArray& key, Mode mode)
{
    close();
    m_error.clear();
    m_errorCode = 0;
    const int flags = SQLITE_OPEN_READWRITE | (mode == Mode::CreateNew ? SQLITE_OPEN_CREATE : 0);
    const QByteArray file = QFile::encodeName(path);
    int rc = sqlite3_open_v2(file.constData(), &m_db, flags, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_key(m_db, key.constData(), int(key.size()));
    if (rc != SQLITE_OK) {
        fail(rc);
        close();
        return false;
    }
    sqlite3_busy_timeout(m_db, 2000);
    return true;
}

void SqlConnection::close()
{
    for (sqlite3_stmt* statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    m_statements.clear();
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

sqlite3_stmt* SqlConnection::prepared(const QString& sql)
{
    if (sqlite3_stmt* statement = m_statements.value(sql))
        return statement;
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &statement, nullptr);
    if (rc != SQLITE_OK) {
        fail(rc);
        sqlite3_finalize(statement);
        return nullptr;
    }
    m_statements.insert(sql, statement);
    return statement;
}

bool SqlConnection::fail(int code)
{
    m_errorCode = code;
    const char* words = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
    m_error = QString::fromUtf8(words ? words : sqlite3_errstr(code));
    return false;
}

bool SqlConnection::run(const QString& sql, const QVariantList& values, const RowHandler& onRow)
{
    m_error.clear();
    m_errorCode = 0;
    if (!m_db) {
        m_errorCode = SQLITE_MISUSE;
        m_error = QStringLiteral("no open connection");
        return false;
    }
    sqlite3_stmt* statement = prepared(sql);
    if (!statement)
        return false;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values.at(i);
        int rc = SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(statement, i + 1, value.toLongLong());
            break;
        default:
            if (value.isNull() && value.typeId() != QMetaType::QString) {
                rc = sqlite3_bind_null(statement, i + 1);
            } else {
                const QByteArray text = value.toString().toUtf8();
                rc = sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
        if (rc != SQLITE_OK)
            return fail(rc);
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (onRow)
            onRow(Row(statement));
    }
    if (rc != SQLITE_DONE)
        fail(rc);
    // Resetting at once ends the statement's read so it holds no lock between calls.
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

bool SqlConnection::transaction(const std::function<bool()>& body)
{
    if (!run(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    if (body() && run(QStringLiteral("COMMIT")))
        return true;
    const QString error = m_error;
    const int code = m_errorCode;
    run(QStringLiteral("ROLLBACK"));
    m_error = error;
    m_errorCode = code;
    return false;
}

} // namespace mera
