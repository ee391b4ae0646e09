#include "core/Transaction.h"

#include "core/Database.h"

#include <sqlcipher/sqlite3.h>

Transaction::Transaction(Database& db) : m_db(db) {}

Result<void> Transaction::begin(Mode mode)
{
    if (m_active)
        return Failed{QStringLiteral("Transaktion schon offen")};
    m_active =
        m_db.exec(mode == Mode::Immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN TRANSACTION"));
    if (!m_active)
        return Failed{m_db.failure()};
    return {};
}

Transaction::~Transaction()
{
    rollback();
}

Result<void> Transaction::commit()
{
    if (!m_active)
        return Failed{QStringLiteral("keine offene Transaktion")};
    if (m_db.exec(QStringLiteral("COMMIT"))) {
        m_active = false;
        return {};
    }
    const QString error = m_db.failure();
    rollback();
    return Failed{error};
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    // Straight on the handle, so the error a caller is about to report is not replaced by the rollback's outcome.
    // A COMMIT that failed may have ended the transaction already (a vetoed commit is rolled back by SQLite itself);
    // then there is nothing left to take back.
    sqlite3* handle = m_db.handle();
    if (handle && !sqlite3_get_autocommit(handle))
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
}
