#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "support/EnvScope.h"

class Database;

// A data folder of the test's own: points XDG_DATA_HOME at a fresh temporary directory for its lifetime, so the
// data file the program opens is the test's and never the user's.
class TempDataHome
{
public:
    TempDataHome();

    QString path() const { return m_dir.path(); }
    // Where the program's data file lies inside this folder.
    QString dataFile() const;

    enum class Tables
    {
        Current, // brought up to date as at every start of the program (DBUpdate)
        AsMade,  // as the schema script makes them
    };
    // The program's data file opened or made in the data folder in force (this one while it lives), with its tables
    // as asked; null when that failed.
    static std::unique_ptr<Database> makeDataFile(Tables tables = Tables::Current);

private:
    QTemporaryDir m_dir;
    EnvScope m_dataHome;
};
