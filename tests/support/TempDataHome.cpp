/*
 * Gives a test its own XDG_DATA_HOME and opens or makes the program's data file there.
 */
#include "support/TempDataHome.h"

#include "core/DBUpdate.h"
#include "core/DataFile.h"
#include "core/Database.h"

// m_dir is declared before m_dataHome, so the directory exists when its path is read here.
TempDataHome::TempDataHome() : m_dataHome("XDG_DATA_HOME", m_dir.path().toUtf8()) {}

QString TempDataHome::dataFile() const
{
    return DataFile::path();
}

std::unique_ptr<Database> TempDataHome::makeDataFile(Tables tables)
{
    std::unique_ptr<Database> db = DataFile::openOrCreate(DataFile::path()).value.db;
    if (db && tables == Tables::Current && !DBUpdate(*db).Check().ok())
        db.reset();
    return db;
}
