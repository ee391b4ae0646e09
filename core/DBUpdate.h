#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Database;

// Brings a file's schema to the current version, counted in SQLite's user_version. Entry i takes version i to
// i + 1; each entry runs with its version write in one transaction, so a failed entry leaves the file as it was.
class DBUpdate
{
public:
    // One entry: where SQL alone cannot say it, a step of the program's own (its failure as Database::failure says it),
    // then statements separated by ";"; both on the entry's transaction.
    struct Entry
    {
        QString sql;
        std::function<Result<void>(Database&)> step;
    };

    explicit DBUpdate(Database& db);
    // For tests: a list of entries other than the program's own.
    DBUpdate(Database& db, QList<Entry> entries);
    DBUpdate(Database& db, const QStringList& entries);

    // Applies the missing entries. A failure gives its message (Database::failure), for the caller to show. A file
    // opened for reading only that misses entries is Failure::Unwritable, with its read-only reason: it is not
    // changed, and the caller must not show it half.
    Result<void> Check();

    static QList<Entry> defaultEntries();

private:
    void Initialize();

    Database& m_db;
    QList<Entry> m_entries;
    QList<Entry> arrDBUpdate;
};
