#pragma once

#include "core/Result.h"

#include <QString>

class Database;

// One transaction on a connection: begun by begin(), taken back in the destructor unless commit() succeeded. A failed
// BEGIN or COMMIT comes back with its message (Database::failure), so the caller can report it instead of going on in
// autocommit or as if its rows were stored.
class Transaction
{
public:
    enum class Mode
    {
        Deferred,  // BEGIN TRANSACTION: the write lock is taken at the first write
        Immediate, // BEGIN IMMEDIATE: the write lock is taken at once, so no other writer comes in between
    };

    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Begins the transaction; the message of the failure when the BEGIN failed.
    [[nodiscard]] Result<void> begin(Mode mode = Mode::Immediate);
    // The BEGIN succeeded and neither commit() nor rollback() has ended the transaction yet.
    bool isActive() const { return m_active; }

    // Stores the rows. On a failure they are taken back, and the message says why.
    [[nodiscard]] Result<void> commit();
    // Takes the rows back now. The connection's error state stays as it is, so a failure that led here can still be
    // reported after the rollback.
    void rollback();

private:
    Database& m_db;
    bool m_active = false;
};
