/*
 * Wraps one prepared SQLite statement of a Database: values are bound by 1-based position, rows
 * are stepped with next or run through by exec, and columns are read by index or by name. Step
 * failures go into the owning Database's error state, which is cleared before each step and which
 * exec then asks. A moved-from statement holds no handle, and every method on it does nothing or
 * gives an empty, zero or false value.
 */
#include "core/Statement.h"

#include "core/Database.h"

#include <sqlcipher/sqlite3.h>

Statement::Statement(Statement&& other) noexcept
    : m_db(other.m_db), m_stmt(other.m_stmt), m_columns(std::move(other.m_columns))
{
    // The source must not finalize the handle it gave away.
    other.m_stmt = nullptr;
    other.m_db = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        // Finalizes this object's own handle first; otherwise it would leak when overwritten.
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
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `utf8` is
        // destroyed when this block ends.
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
    // Cleared first, so an error seen afterwards comes from this step. SQLITE_DONE ends the rows
    // without counting as an error.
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
    // Steps until no row is left; the rows of a query are discarded.
    while (next()) {
    }
    return !m_db->hasError();
}

int Statement::columnIndex(const char* column) const
{
    if (!m_stmt)
        return -1;
    // The name table is built once, at the first lookup, and lowercased so that "Tore" and "tore"
    // find the same column.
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
    // A missing column (index -1) reads as NULL.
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
