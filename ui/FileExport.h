#pragma once

#include <QString>

// The text export of the windows: asks for the file through the save dialog and writes it.
class FileExport
{
public:
    // Saves `content` through a save dialog proposing "QX_" + name + ".txt". Shows
    // "Fehler: Kann Datei nicht schreiben!" when the dialog is cancelled or writing fails (an existing file then stays
    // as it was). Returns True when the file was written.
    static bool ExportCSV(const QString& content, const QString& name);
};
