#include "core/Database.h"

#include "core/PersonKey.h"

#include <sqlcipher/sqlite3.h>

#include <QFileInfo>

#include <cerrno>

namespace {
constexpr int kBusyTimeoutMs = 5000;

// PersonKey(name) in SQL: the person key of core/PersonKey, so the file can keep one row per person of a team (a
// unique index over it) and a person is found by it. NULL stays NULL.
void personKeySql(sqlite3_context* context, int, sqlite3_value** values)
{
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    const QByteArray key = PersonKey::of(QString::fromUtf8(text, sqlite3_value_bytes(values[0]))).toUtf8();
    sqlite3_result_text(context, key.constData(), int(key.size()), SQLITE_TRANSIENT);
}

} // namespace

Statement::Statement(Statement&& other) noexcept
    : m_db(other.m_db), m_stmt(other.m_stmt), m_columns(std::move(other.m_columns))
{
    other.m_stmt = nullptr;
    other.m_db = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        release();
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        m_columns = std::move(other.m_columns);
        other.m_stmt = nullptr;
        other.m_db = nullptr;
    }
    return *this;
}

Statement::~Statement()
{
    release();
}

void Statement::release()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

Statement& Statement::bind(int position, qint64 value)
{
    if (m_stmt)
        sqlite3_bind_int64(m_stmt, position, value);
    return *this;
}

Statement& Statement::bind(int position, double value)
{
    if (m_stmt)
        sqlite3_bind_double(m_stmt, position, value);
    return *this;
}

Statement& Statement::bind(int position, const QString& text)
{
    if (m_stmt) {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(m_stmt, position, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    return *this;
}

Statement& Statement::bindBlob(int position, const QByteArray& bytes)
{
    if (m_stmt)
        sqlite3_bind_blob(m_stmt, position, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bindNull(int position)
{
    if (m_stmt)
        sqlite3_bind_null(m_stmt, position);
    return *this;
}

bool Statement::next()
{
    if (!m_stmt)
        return false;
    m_db->clearError();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        m_db->setError(rc);
    return false;
}

bool Statement::exec()
{
    if (!m_stmt)
        return false;
    while (next()) {
    }
    return !m_db->hasError();
}

int Statement::columnIndex(const char* column) const
{
    if (!m_stmt)
        return -1;
    if (m_columns.isEmpty()) {
        const int count = sqlite3_column_count(m_stmt);
        for (int i = 0; i < count; ++i)
            m_columns.insert(QByteArray(sqlite3_column_name(m_stmt, i)).toLower(), i);
    }
    return m_columns.value(QByteArray(column).toLower(), -1);
}

bool Statement::isNull(const char* column) const
{
    return isNull(columnIndex(column));
}

bool Statement::isNull(int index) const
{
    return index < 0 || !m_stmt || sqlite3_column_type(m_stmt, index) == SQLITE_NULL;
}

QString Statement::text(const char* column) const
{
    return text(columnIndex(column));
}

QString Statement::text(int index) const
{
    if (index < 0 || !m_stmt)
        return {};
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
    return data ? QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, index)) : QString();
}

qint64 Statement::integer(const char* column) const
{
    return integer(columnIndex(column));
}

qint64 Statement::integer(int index) const
{
    return (index < 0 || !m_stmt) ? 0 : sqlite3_column_int64(m_stmt, index);
}

bool Statement::boolean(const char* column) const
{
    return integer(column) != 0;
}

double Statement::real(const char* column) const
{
    const int index = columnIndex(column);
    return (index < 0 || !m_stmt) ? 0.0 : sqlite3_column_double(m_stmt, index);
}

QByteArray Statement::bytes(const char* column) const
{
    const int index = columnIndex(column);
    if (index < 0 || !m_stmt)
        return {};
    const void* data = sqlite3_column_blob(m_stmt, index);
    return data ? QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(m_stmt, index)) : QByteArray();
}

int Statement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString Statement::columnName(int index) const
{
    return m_stmt ? QString::fromUtf8(sqlite3_column_name(m_stmt, index)) : QString();
}

Database::~Database()
{
    close();
}

bool Database::open(const QString& path, const QByteArray& rawKey, OpenMode mode)
{
    close();
    clearError();
    m_path = path;
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | (mode == OpenMode::Create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(QFileInfo(path).absoluteFilePath().toUtf8().constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        setError(m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc)));
        close();
        return false;
    }
    // A raw key in SQLCipher's x'...' form skips the passphrase derivation, which would cost a noticeable part of
    // every start.
    const QByteArray keySpec = "x'" + rawKey.toHex() + "'";
    if (!rawKey.isEmpty() && sqlite3_key(m_db, keySpec.constData(), int(keySpec.size())) != SQLITE_OK) {
        setError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        close();
        return false;
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // Every connection has the function before its first statement: the index of the persons calls it on every
    // write of tSpieler, and a connection without it could write no person at all.
    if (sqlite3_create_function_v2(m_db, "PersonKey", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, personKeySql,
                                   nullptr, nullptr, nullptr) != SQLITE_OK) {
        setError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        close();
        return false;
    }
    if (mode == OpenMode::ExistingOnly) {
        Statement probe = prepare(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (!probe.isValid() || (!probe.next() && hasError())) {
            const QString message = m_lastError;
            close();
            setError(message);
            return false;
        }
    }
    return true;
}

void Database::close()
{
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

Statement Database::prepare(const QString& sql)
{
    clearError();
    if (!m_db) {
        setError(QStringLiteral("Datenbank ist nicht geöffnet"));
        return {};
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        setError(rc);
        if (stmt)
            sqlite3_finalize(stmt);
        return {};
    }
    return Statement(this, stmt);
}

bool Database::exec(const QString& script)
{
    clearError();
    if (!m_db) {
        setError(QStringLiteral("Datenbank ist nicht geöffnet"));
        return false;
    }
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, script.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        setError(message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_free(message);
        noteFull(rc);
        return false;
    }
    return true;
}

qint64 Database::lastInsertId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int Database::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

qint64 Database::totalChanges() const
{
    return m_db ? qint64(sqlite3_total_changes(m_db)) : 0;
}

void Database::clearError()
{
    m_error = false;
    m_full = false;
    m_lastError.clear();
}

void Database::setError(int code)
{
    setError(m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code)));
    noteFull(code);
}

void Database::noteFull(int code)
{
    if ((code & 0xff) == SQLITE_FULL) {
        m_full = true;
        return;
    }
    // SQLite calls a write that the system refused for want of room a full disk only when the system said ENOSPC;
    // a used-up quota and a file at its size limit leave as little room.
    const int system = m_db && (code & 0xff) == SQLITE_IOERR ? sqlite3_system_errno(m_db) : 0;
    m_full = system == ENOSPC || system == EDQUOT || system == EFBIG;
}

QString Database::changeNotStored() const
{
    return QStringLiteral("Die Änderung konnte nicht gespeichert werden: ") +
           (m_full ? QStringLiteral("Der Datenträger ist voll.") : m_lastError);
}

void Database::setError(const QString& message)
{
    m_error = true;
    m_lastError = message;
}
