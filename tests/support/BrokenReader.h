#pragma once

#include <QMetaType>
#include <QString>

// A report reader program (kaderblick-pdfreader) as a broken installation leaves it in its place: none at all, a file
// the system may not execute, a file marked executable that is no program, or a copy of this build's reader cut off
// in the middle (a full disk, an interrupted download), which the system starts and which dies before it can read.
enum class BrokenReader
{
    Missing,
    NotExecutable,
    NotAProgram,
    CutShort,
};
Q_DECLARE_METATYPE(BrokenReader)

// Puts `kind` at `path`; false, with the reason in `why`, when it could not.
bool placeBrokenReader(BrokenReader kind, const QString& path, QString* why);
