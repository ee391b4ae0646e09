#pragma once

#include "core/Result.h"

#include <QStringList>

class Database;

// Brings a file's schema to the current version, counted in SQLite's user_version. Entry i takes version i to
// i + 1; each entry runs with its version write in one transaction, so a failed entry leaves the file as it was.
class DBUpdate
{
public:
    explicit DBUpdate(Database& db);
    // For tests: a list of entries other than the program's own.
    DBUpdate(Database& db, QStringList entries);

    // Applies the missing entries. A failure gives "Datenbankfehler: " + the database's message, for the caller to
    // show.
    Result<void> Check();

    static QStringList defaultEntries();

private:
    void Initialize();

    Database& m_db;
    QStringList m_entries;
    QStringList arrDBUpdate;
};
