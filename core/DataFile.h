#pragma once

#include "core/Database.h"
#include "core/ReadCopy.h"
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
    // Where the file is read from a copy: the folder of the copy, kept for as long as connections to it are open.
    std::unique_ptr<ReadCopy> copy;
    std::unique_ptr<Database> db;
    bool created = false; // the file was made in this run
};

// Opens the file at `path`, or creates it and runs the schema script; the user's message on failure, which names the
// file and why (Database::notOpened, notCreated). A new file is made under a temporary name (keyed before its first
// write) and takes its own name only once the schema is committed, so a start that is killed or fails leaves no file
// or a whole one. A 0-byte file holds nothing and counts as not yet created; any other existing file that does not
// open is left untouched, and so is its folder: a side file the attempt made goes again. A file the program may not
// write is opened for reading only (openForReading), its reason given: write-protected, in a write-protected folder
// or on a write-protected medium, with a log or shared index beside it that the program may not write or read, or on
// a disk without room for the log or the shared index. Copies left by programs that were killed while they read a
// file from a copy are removed first (ReadCopy::removeLeftovers).
Result<Opened> openOrCreate(const QString& path);

// Opens the existing file at `path` for reading only, because nothing may be written there: `why`, in the user's words,
// becomes the connection's read-only reason. Nothing beside the file is made or changed, not even a lock or a side
// file of SQLite's, and the file stays as it is byte for byte. Rows the file's write-ahead log (or a rollback
// journal) still holds, left by a program that ended without folding them in, are read too where the program may
// read the log: the file and its log are then read from a copy (`copy`, a ReadCopy in the temporary folder), where
// SQLite may fold them together. The user's message on failure, which names the file and why.
Result<Opened> openForReading(const QString& path, const QString& why);

// Where a new file is made before it takes its name.
QString temporaryPath(const QString& path);

// Takes the lock that keeps a second program off the file at `path` for as long as the first one runs: held until the
// lock is destroyed; the user's message on failure. The lock of a program that ended without removing it (killed,
// crashed) is taken over. Makes the data folder when it is missing. The lock lies beside the file ("<file>.lock",
// lockPath) where the program may write the file and its folder. Where it may not (the file, its folder or medium,
// or a side file of SQLite's beside it is write-protected; the folder is too full for the lock), nothing is made
// beside the file: the lock is taken in the temporary folder under a name made of the file's path
// (elsewhereLockPath), and the result is Failure::Unwritable with the reason in the user's words ("Der Ordner ... ist
// schreibgeschützt.") and that lock as its value, for the file to be opened for reading only (openForReading).
Result<std::unique_ptr<QLockFile>> lock(const QString& path);
QString lockPath(const QString& path);
QString elsewhereLockPath(const QString& path);

// A further connection to an existing file, for the analysis worker: for reading only with `mode` ReadOnly, as the
// first connection to a file that cannot be written is; the message of the failure (Database::failure) on failure.
Result<std::unique_ptr<Database>> connect(const QString& path,
                                          Database::OpenMode mode = Database::OpenMode::ExistingOnly);

} // namespace DataFile
