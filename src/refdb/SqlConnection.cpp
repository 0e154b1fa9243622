#include "refdb/SqlConnection.h"

#include "support/RuntimeLibrary.h"
#include "support/Sanitizers.h"

#include <QFile>

#include <sqlite3.h>

namespace mera {

namespace {
// The engine is loaded when the first connection opens, not with the program: it brings the crypto
// library with it, and loading both would stand before the first window.
struct SqlApi {
    decltype(&sqlite3_open_v2) open_v2 = nullptr;
    decltype(&sqlite3_key) key = nullptr;
    decltype(&sqlite3_busy_timeout) busy_timeout = nullptr;
    decltype(&sqlite3_close_v2) close_v2 = nullptr;
    decltype(&sqlite3_prepare_v2) prepare_v2 = nullptr;
    decltype(&sqlite3_finalize) finalize = nullptr;
    decltype(&sqlite3_reset) reset = nullptr;
    decltype(&sqlite3_clear_bindings) clear_bindings = nullptr;
    decltype(&sqlite3_bind_int64) bind_int64 = nullptr;
    decltype(&sqlite3_bind_null) bind_null = nullptr;
    decltype(&sqlite3_bind_text) bind_text = nullptr;
    decltype(&sqlite3_step) step = nullptr;
    decltype(&sqlite3_column_text) column_text = nullptr;
    decltype(&sqlite3_column_bytes) column_bytes = nullptr;
    decltype(&sqlite3_column_int64) column_int64 = nullptr;
    decltype(&sqlite3_errmsg) errmsg = nullptr;
    decltype(&sqlite3_errstr) errstr = nullptr;
    QString loadError;

    // Bound to its own definitions first: a plain SQLite that something else brought into the process earlier
    // cannot stand in for the cipher's functions (the mix crashes), and binding skips a search of every
    // library the program links. The sanitizers' runtime refuses deep binding.
    static QLibrary::LoadHints sqlcipherLoadHints()
    {
        return kBuiltWithSanitizer ? QLibrary::LoadHints() : QLibrary::DeepBindHint;
    }

    SqlApi()
    {
        RuntimeLibrary library(QStringLiteral(MERA_SQLCIPHER_LIBRARY), sqlcipherLoadHints());
        const auto resolve = [&library](auto& function, const char* name) { library.resolve(function, name); };
        resolve(open_v2, "sqlite3_open_v2");
        resolve(key, "sqlite3_key");
        resolve(busy_timeout, "sqlite3_busy_timeout");
        resolve(close_v2, "sqlite3_close_v2");
        resolve(prepare_v2, "sqlite3_prepare_v2");
        resolve(finalize, "sqlite3_finalize");
        resolve(reset, "sqlite3_reset");
        resolve(clear_bindings, "sqlite3_clear_bindings");
        resolve(bind_int64, "sqlite3_bind_int64");
        resolve(bind_null, "sqlite3_bind_null");
        resolve(bind_text, "sqlite3_bind_text");
        resolve(step, "sqlite3_step");
        resolve(column_text, "sqlite3_column_text");
        resolve(column_bytes, "sqlite3_column_bytes");
        resolve(column_int64, "sqlite3_column_int64");
        resolve(errmsg, "sqlite3_errmsg");
        resolve(errstr, "sqlite3_errstr");
        loadError = library.error();
    }
    bool loaded() const { return loadError.isEmpty(); }
};

// Loaded once, on first use from any thread; the library stays loaded until the program ends.
const SqlApi& engine()
{
    static const SqlApi api;
    return api;
}
} // namespace

QString SqlConnection::Row::text(int column) const
{
    const auto* bytes = reinterpret_cast<const char*>(engine().column_text(m_statement, column));
    return bytes ? QString::fromUtf8(bytes, engine().column_bytes(m_statement, column)) : QString();
}

qint64 SqlConnection::Row::integer(int column) const
{
    return engine().column_int64(m_statement, column);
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
    if (!engine().loaded()) {
        m_errorCode = SQLITE_CANTOPEN;
        m_error = engine().loadError;
        return false;
    }
    const QByteArray file = QFile::encodeName(path);
    int rc = engine().open_v2(file.constData(), &m_db, flags, nullptr);
    if (rc == SQLITE_OK)
        rc = engine().key(m_db, key.constData(), int(key.size()));
    if (rc != SQLITE_OK) {
        fail(rc);
        close();
        return false;
    }
    engine().busy_timeout(m_db, 2000);
    return true;
}

void SqlConnection::close()
{
    for (sqlite3_stmt* statement : std::as_const(m_statements))
        engine().finalize(statement);
    m_statements.clear();
    if (m_db)
        engine().close_v2(m_db);
    m_db = nullptr;
}

sqlite3_stmt* SqlConnection::prepared(const QString& sql)
{
    if (sqlite3_stmt* statement = m_statements.value(sql))
        return statement;
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const int rc = engine().prepare_v2(m_db, text.constData(), int(text.size()), &statement, nullptr);
    if (rc != SQLITE_OK) {
        fail(rc);
        engine().finalize(statement);
        return nullptr;
    }
    m_statements.insert(sql, statement);
    return statement;
}

bool SqlConnection::fail(int code)
{
    m_errorCode = code;
    const char* words = m_db ? engine().errmsg(m_db) : engine().errstr(code);
    m_error = QString::fromUtf8(words ? words : engine().errstr(code));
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
    engine().reset(statement);
    engine().clear_bindings(statement);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values.at(i);
        int rc = SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::LongLong:
            rc = engine().bind_int64(statement, i + 1, value.toLongLong());
            break;
        default:
            if (value.isNull() && value.typeId() != QMetaType::QString) {
                rc = engine().bind_null(statement, i + 1);
            } else {
                const QByteArray text = value.toString().toUtf8();
                rc = engine().bind_text(statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
        if (rc != SQLITE_OK)
            return fail(rc);
    }
    int rc;
    while ((rc = engine().step(statement)) == SQLITE_ROW) {
        if (onRow)
            onRow(Row(statement));
    }
    if (rc != SQLITE_DONE)
        fail(rc);
    // Resetting at once ends the statement's read so it holds no lock between calls.
    engine().reset(statement);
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
