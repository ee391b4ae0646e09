/*
 * m_hadPrevious tells an unset variable from one set to empty, so the destructor can unset it
 * rather than leave it empty.
 */
#include "support/EnvScope.h"

#include <QtGlobal>

EnvScope::EnvScope(const char* name, const QByteArray& value)
    : m_name(name), m_previous(qgetenv(name)), m_hadPrevious(qEnvironmentVariableIsSet(name))
{
    qputenv(name, value);
}

EnvScope::~EnvScope()
{
    if (m_hadPrevious)
        qputenv(m_name, m_previous);
    else
        qunsetenv(m_name);
}
