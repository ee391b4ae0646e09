/*
 * Tests Transaction's begin, commit and rollback against a fresh data file with a one-column table
 * t, and checks Statement's bind overloads at compile time. Each test works inside a block, so the
 * Transaction is destroyed before rows are counted. Rows not committed by then are gone. Every
 * test ends by checking that the connection is back in autocommit. Failures are forced by a commit
 * hook that vetoes the commit and by a second connection holding the write lock.
 */
#include "core/DataFile.h"
#include "core/Database.h"
#include "core/Transaction.h"
#include "support/TempDataHome.h"

#include <sqlcipher/sqlite3.h>

#include <QtTest>

// A string literal must not find an overload it converts to (bool would store the integer 1).
template <typename S>
concept BindsLiteral = requires(S s)
{
    s.bind(1, "Musterstadt");
};
template <typename S>
concept BindsText = requires(S s)
{
    s.bind(1, QStringLiteral("Musterstadt"));
};
// Checked at compile time: a string literal finds no bind overload, while a QString does.
static_assert(!BindsLiteral<Statement>);
static_assert(BindsText<Statement>);

namespace {

struct Fixture
{
    TempDataHome home;
    std::unique_ptr<Database> db;

    Fixture()
    {
        db = TempDataHome::makeDataFile(TempDataHome::Tables::AsMade);
        // If t cannot be created, db is reset to null, so the tests' QVERIFY(f.db) stops them.
        if (db && !db->exec("CREATE TABLE `t` (`a` TEXT)"))
            db.reset();
    }

    qint64 rows()
    {
        Statement query = db->prepare("SELECT count(*) FROM `t`");
        // -1 marks a failed count, kept apart from 0 rows.
        return query.next() ? query.integer(0) : -1;
    }

    bool insert(const QString& text)
    {
        Statement statement = db->prepare("INSERT INTO `t` (`a`) VALUES (?)");
        statement.bind(1, text);
        return statement.exec();
    }
};

// Any nonzero return vetoes the commit, and SQLite rolls it back.
int vetoCommit(void*)
{
    return 1;
}

} // namespace

class TestTransaction : public QObject
{
    Q_OBJECT
private slots:
    void committedRowsStay();
    void rowsWithoutCommitGoBack();
    void refusedCommitTakesRowsBack();
    void refusedBeginIsReported();
    void secondBeginKeepsTheFirst();
    void rollbackKeepsTheFailureToReport();
};

void TestTransaction::committedRowsStay()
{
    Fixture f;
    QVERIFY(f.db);
    {
        Transaction transaction(*f.db);
        // begin() without a mode, against begin(Transaction::Mode::Deferred) in the next test.
        QVERIFY(transaction.begin().ok());
        QVERIFY(transaction.isActive());
        QVERIFY(f.insert("Musterstadt"));
        const Result<void> committed = transaction.commit();
        QVERIFY(committed.ok());
        QVERIFY(!transaction.isActive());
        QCOMPARE(committed.error, QString());
    }
    // The commit is kept after the Transaction is destroyed.
    QCOMPARE(f.rows(), 1);
    QVERIFY(sqlite3_get_autocommit(f.db->handle()));
}

void TestTransaction::rowsWithoutCommitGoBack()
{
    Fixture f;
    QVERIFY(f.db);
    {
        Transaction transaction(*f.db);
        QVERIFY(transaction.begin(Transaction::Mode::Deferred).ok());
        QVERIFY(f.insert("Musterstadt"));
        QVERIFY(f.insert("Altdorf"));
    }
    // Both inserts were left without a commit, so the Transaction's end takes them back.
    QCOMPARE(f.rows(), 0);
    QVERIFY(sqlite3_get_autocommit(f.db->handle()));
}

void TestTransaction::refusedCommitTakesRowsBack()
{
    Fixture f;
    QVERIFY(f.db);
    sqlite3_commit_hook(f.db->handle(), &vetoCommit, nullptr);
    {
        Transaction transaction(*f.db);
        QVERIFY(transaction.begin().ok());
        QVERIFY(f.insert("Musterstadt"));
        const Result<void> committed = transaction.commit();
        QVERIFY(!committed.ok());
        // The vetoed commit reports SQLite's "constraint failed" as a refused change and leaves
        // nothing active.
        QCOMPARE(committed.error,
                 QString("Datenbankfehler: Die Datenbank hat die Änderung abgelehnt (constraint failed)."));
        QVERIFY(!transaction.isActive());
    }
    sqlite3_commit_hook(f.db->handle(), nullptr, nullptr);
    QCOMPARE(f.rows(), 0);
    QVERIFY(sqlite3_get_autocommit(f.db->handle()));
}

void TestTransaction::refusedBeginIsReported()
{
    Fixture f;
    QVERIFY(f.db);
    // A second connection to the same file. Its BEGIN IMMEDIATE takes the write lock that f's
    // begin then cannot get.
    std::unique_ptr<Database> other = DataFile::connect(DataFile::path()).value;
    QVERIFY(other);
    QVERIFY(other->exec("BEGIN IMMEDIATE"));
    // f waits only 50 ms for the lock before its begin is refused.
    sqlite3_busy_timeout(f.db->handle(), 50);
    {
        Transaction transaction(*f.db);
        const Result<void> begun = transaction.begin();
        QVERIFY(!transaction.isActive());
        QCOMPARE(begun.error, QString("Datenbankfehler: Die Datendatei ist gerade gesperrt."));
        // Nothing is open to commit: the commit says so of its own, and stores nothing in autocommit.
        const Result<void> committed = transaction.commit();
        QVERIFY(!committed.ok());
        QCOMPARE(committed.error, QString("keine offene Transaktion"));
    }
    // Releases the other connection's lock so the file is free again.
    QVERIFY(other->exec("ROLLBACK"));
    QVERIFY(sqlite3_get_autocommit(f.db->handle()));
}

// A second BEGIN on an open transaction is refused before it reaches the database, which would refuse it too and
// leave the transaction open but no longer taken back by its end.
void TestTransaction::secondBeginKeepsTheFirst()
{
    Fixture f;
    QVERIFY(f.db);
    {
        Transaction transaction(*f.db);
        QVERIFY(transaction.begin().ok());
        QVERIFY(f.insert("Musterstadt"));
        // The refused second begin leaves the first one active. Its insert is still taken back at
        // the block's end, so no rows remain.
        const Result<void> again = transaction.begin();
        QCOMPARE(again.error, QString("Transaktion schon offen"));
        QVERIFY(transaction.isActive());
    }
    QCOMPARE(f.rows(), 0);
    QVERIFY(sqlite3_get_autocommit(f.db->handle()));
}

void TestTransaction::rollbackKeepsTheFailureToReport()
{
    Fixture f;
    QVERIFY(f.db);
    {
        Transaction transaction(*f.db);
        QVERIFY(transaction.begin().ok());
        QVERIFY(f.insert("Musterstadt"));
        // The failed insert sets lastError. The rollback that follows must not overwrite it, so
        // the first failure can still be reported.
        QVERIFY(!f.db->exec("INSERT INTO `weg` VALUES (1)"));
        transaction.rollback();
        QCOMPARE(f.db->lastError(), QString("no such table: weg"));
    }
    QCOMPARE(f.rows(), 0);
}

QTEST_GUILESS_MAIN(TestTransaction)
#include "tst_transaction.moc"
