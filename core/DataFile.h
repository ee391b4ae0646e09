#pragma once

#include "core/Database.h"
#include "core/Result.h"

#include <QByteArray>
#include <QLockFile>
#include <QString>

#include <memory>

// The program's one data file, "QX-Kaderblick.db", directly in the user's data folder, encrypted with the
// application key.
namespace DataFile {

QString fileName();
// QStandardPaths::GenericDataLocation; XDG_DATA_HOME moves it.
QString folder();
QString path();

// The raw 256-bit key, derived at run time from data the program keeps in concealed form. The same every start.
QByteArray applicationKey();

// An open data file.
struct Opened
{
    std::unique_ptr<Database> db;
    bool created = false; // the file was made in this run
};

// Opens the file at `path`, or creates it and runs the schema script; the user's message on failure. A new file is made
// under a temporary name (keyed before its first write) and takes its own name only once the schema is committed, so a
// start that is killed or fails leaves no file or a whole one. A 0-byte file holds nothing and counts as not yet
// created; any other existing file that does not open is left untouched.
Result<Opened> openOrCreate(const QString& path);

// Where a new file is made before it takes its name.
QString temporaryPath(const QString& path);

// Takes the lock beside the file at `path` ("<file>.lock"), which keeps a second program off the same data for as
// long as the first one runs: held until the lock is destroyed; the user's message on failure. The lock of a program
// that ended without removing it (killed, crashed) is taken over. Makes the data folder when it is missing.
Result<std::unique_ptr<QLockFile>> lock(const QString& path);
QString lockPath(const QString& path);

// A further connection to an existing file, for the analysis worker; its message (Database::failure) on failure.
Result<std::unique_ptr<Database>> connect(const QString& path);

} // namespace DataFile
