#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

struct sqlite3_stmt;

class Database;

// One prepared statement. Values are bound by position (from 1); columns are read by name.
// Move-only; finalizes itself. Belongs to the thread of its Database.
class Statement
{
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    ~Statement();

    bool isValid() const { return m_stmt != nullptr; }

    Statement& bind(int position, qint64 value);
    Statement& bind(int position, int value) { return bind(position, qint64(value)); }
    Statement& bind(int position, bool value) { return bind(position, qint64(value ? 1 : 0)); }
    // A string literal would otherwise pick the bool overload and store 1; texts are bound as QString.
    Statement& bind(int position, const char* text) = delete;
    Statement& bind(int position, double value);
    Statement& bind(int position, const QString& text);
    Statement& bindBlob(int position, const QByteArray& bytes);
    Statement& bindNull(int position);

    // Steps once. True when a row is available; false at the end or on an error (see Database::hasError).
    [[nodiscard]] bool next();
    // Steps until the statement is done. False on an error.
    [[nodiscard]] bool exec();

    bool isNull(const char* column) const;
    QString text(const char* column) const;
    qint64 integer(const char* column) const;
    bool boolean(const char* column) const;
    QByteArray bytes(const char* column) const;
    double real(const char* column) const;

    int columnCount() const;
    QString columnName(int index) const;
    QString text(int index) const;
    qint64 integer(int index) const;
    bool isNull(int index) const;

private:
    friend class Database;
    Statement(Database* db, sqlite3_stmt* stmt) : m_db(db), m_stmt(stmt) {}
    int columnIndex(const char* column) const;
    void release();

    Database* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    mutable QHash<QByteArray, int> m_columns;
};
