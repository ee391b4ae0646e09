#pragma once

#include <QString>

// Every real host the program talks to, in one place. The portals and the maker's web service are outside the
// program; with KADERBLICK_REDIRECT set, the fetch helper sends all requests to a loopback stand-in instead
// without changing any of these addresses (see core/Http.h).
namespace Hosts {

inline QString sisHandball()
{
    return QStringLiteral("www.sis-handball.de");
}
// The portal's domain, its host name without the first label: every host of the portal lies in it.
inline QString sisDomain()
{
    return QStringLiteral("sis-handball.de");
}
inline QString sisLiveticker()
{
    return QStringLiteral("liveticker.sis-handball.org");
}
inline QString handball4All()
{
    return QStringLiteral("spo.handball4all.de");
}
// nuLiga lives on association hosts such as hnr-handball.liga.nu.
inline QString nuLigaDomain()
{
    return QStringLiteral("liga.nu");
}
// The maker's web service: version file, published rule sets and the report converters.
inline QString makerService()
{
    return QStringLiteral("www.kaderblick.de");
}
// The well-known server asked by the online test.
inline QString onlineTest()
{
    return QStringLiteral("www.example.com");
}

} // namespace Hosts
