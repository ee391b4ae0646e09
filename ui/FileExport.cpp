/*
 * Saves exported text to a file the user picks and reports a failure in a message.
 */
#include "ui/FileExport.h"

#include "core/MyFunctions.h"
#include "ui/Dialogs.h"

bool FileExport::ExportCSV(const QString& content, const QString& name)
{
    const QString path = Dialogs::saveFileName(MyFunctions::ExportFileName(name), QStringLiteral("text/plain"));
    // An empty path gets the same message and result as a failed write.
    if (path.isEmpty() || !MyFunctions::WriteTextFile(path, content)) {
        Dialogs::message(QStringLiteral("Fehler: Kann Datei nicht schreiben!"));
        return false;
    }
    return true;
}
