#pragma once

#include "core/Database.h"

#include <QByteArray>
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

struct OpenResult
{
    std::unique_ptr<Database> db; // set on success
    bool created = false;         // the file was made in this run
    QString message;              // the user's message on failure
};

// Opens the file at `path`, or creates it (keyed before the first write) and runs the schema script. On a creation
// failure the half-made file is removed; an existing file that does not open is left untouched.
OpenResult openOrCreate(const QString& path);

// A further connection to an existing file, for the analysis worker.
std::unique_ptr<Database> connect(const QString& path, QString* error = nullptr);

} // namespace DataFile
