#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A data folder of the test's own: points XDG_DATA_HOME at a fresh temporary directory for its lifetime, so the
// data file the program opens is the test's and never the user's.
class TempDataHome
{
public:
    TempDataHome();
    ~TempDataHome();

    QString path() const { return m_dir.path(); }
    // Where the program's data file lies inside this folder.
    QString dataFile() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};
