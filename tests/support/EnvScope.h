#pragma once

#include <QByteArray>

// Sets an environment variable for its lifetime and restores what was there before (or unsets it) afterwards.
class EnvScope
{
public:
    EnvScope(const char* name, const QByteArray& value);
    ~EnvScope();
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    const char* m_name;
    QByteArray m_previous;
    bool m_hadPrevious;
};
