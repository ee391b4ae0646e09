#pragma once

#include <QString>

class Database;

// One transaction on a connection: begun in the constructor, taken back in the destructor unless commit()
// succeeded. A failed BEGIN or COMMIT keeps the database's own message in error(), so the caller can report it
// instead of going on in autocommit or as if its rows were stored.
class Transaction
{
public:
    enum class Mode
    {
        Deferred,  // BEGIN TRANSACTION: the write lock is taken at the first write
        Immediate, // BEGIN IMMEDIATE: the write lock is taken at once, so no other writer comes in between
    };

    explicit Transaction(Database& db, Mode mode = Mode::Immediate);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // The BEGIN succeeded and neither commit() nor rollback() has ended the transaction yet.
    bool isActive() const { return m_active; }
    // The message of the failed BEGIN or COMMIT; empty otherwise.
    QString error() const { return m_error; }

    // True when the rows are stored. On a failure the rows are taken back and error() says why.
    [[nodiscard]] bool commit();
    // Takes the rows back now. The connection's error state stays as it is, so a failure that led here can still be
    // reported after the rollback.
    void rollback();

private:
    Database& m_db;
    bool m_active = false;
    QString m_error;
};
