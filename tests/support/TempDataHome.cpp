#include "support/TempDataHome.h"

#include "core/DataFile.h"

TempDataHome::TempDataHome() : m_dataHome("XDG_DATA_HOME", m_dir.path().toUtf8()) {}

QString TempDataHome::dataFile() const
{
    return DataFile::path();
}
