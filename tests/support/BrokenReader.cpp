#include "support/BrokenReader.h"

#include <QFile>

bool placeBrokenReader(BrokenReader kind, const QString& path, QString* why)
{
    QByteArray content;
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    switch (kind) {
    case BrokenReader::Missing:
        return true;
    case BrokenReader::NotExecutable:
        content = "#!/bin/sh\n";
        permissions = QFile::ReadOwner | QFile::WriteOwner;
        break;
    case BrokenReader::NotAProgram:
        content = "kaderblick-pdfreader\n";
        break;
    case BrokenReader::CutShort: {
        QFile reader(QStringLiteral(KB_PDFREADER));
        if (!reader.open(QIODevice::ReadOnly)) {
            *why = reader.errorString();
            return false;
        }
        // Its first block: its header is whole, so the system starts it, and its loader dies in what is missing (a
        // cut in its debugging information, past what is loaded, would leave it running).
        content = reader.read(4096);
        break;
    }
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.flush()) {
        *why = file.errorString();
        return false;
    }
    file.close();
    if (!file.setPermissions(permissions)) {
        *why = file.errorString();
        return false;
    }
    return true;
}
