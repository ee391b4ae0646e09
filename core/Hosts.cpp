#include "core/Hosts.h"

#include <QUrl>

namespace {

// The authority ("host" or "host:port") of a usable KADERBLICK_SERVICE value, else empty text. Only a bare https
// address is taken: the requests are built from it by appending their own paths, and a user name, path, query or
// fragment in the setting would silently change them.
QString configuredService()
{
    const QString value = QString::fromUtf8(qgetenv("KADERBLICK_SERVICE")).trimmed();
    if (value.isEmpty())
        return {};
    const QUrl url(value, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty() || !url.userInfo().isEmpty() ||
        (!url.path().isEmpty() && url.path() != QLatin1String("/")) || url.hasQuery() || url.hasFragment() ||
        Hosts::isReserved(url.host()))
        return {};
    QString authority = url.host(QUrl::FullyEncoded);
    if (authority.contains(u':'))
        authority = u'[' + authority + u']';
    if (url.port() > 0)
        authority += u':' + QString::number(url.port());
    return authority;
}

// A host name as DNS compares it: letter case aside, and the root's dot at its end ("example.org.") left off.
QString canonical(const QString& host)
{
    QString name = host.toLower();
    if (name.endsWith(u'.'))
        name.chop(1);
    return name;
}

} // namespace

namespace Hosts {

QString makerService()
{
    const QString configured = configuredService();
    return configured.isEmpty() ? reservedMakerService() : configured;
}

bool makerServiceSet()
{
    return !configuredService().isEmpty();
}

bool isReserved(const QString& host)
{
    const QString name = canonical(host);
    return name == QLatin1String("invalid") || name.endsWith(QLatin1String(".invalid"));
}

bool answersOverTls(const QString& host)
{
    const QString name = canonical(host);
    return name == sisHandball() || name == handball4All() || name == nuLigaDomain() ||
           name.endsWith(u'.' + nuLigaDomain());
}

} // namespace Hosts
