#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include "support/EnvScope.h"

// A data folder of the test's own: points XDG_DATA_HOME at a fresh temporary directory for its lifetime, so the
// data file the program opens is the test's and never the user's.
class TempDataHome
{
public:
    TempDataHome();

    QString path() const { return m_dir.path(); }
    // Where the program's data file lies inside this folder.
    QString dataFile() const;

private:
    QTemporaryDir m_dir;
    EnvScope m_dataHome;
};
