#include "support/TempDataHome.h"

#include "core/DataFile.h"

#include <QtGlobal>

TempDataHome::TempDataHome()
    : m_previous(qgetenv("XDG_DATA_HOME")), m_hadPrevious(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
{
    qputenv("XDG_DATA_HOME", m_dir.path().toUtf8());
}

TempDataHome::~TempDataHome()
{
    if (m_hadPrevious)
        qputenv("XDG_DATA_HOME", m_previous);
    else
        qunsetenv("XDG_DATA_HOME");
}

QString TempDataHome::dataFile() const
{
    return DataFile::path();
}
