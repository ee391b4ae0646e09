#pragma once

#include <QString>

// Every real host the program talks to, in one place. The portals and the maker's web service are outside the
// program; with KADERBLICK_REDIRECT set, the fetch helper sends all requests to a loopback stand-in instead
// without changing any of these addresses (see core/Http.h).
namespace Hosts {

// The maker's web service (version file, published rule sets, report converters) is whatever the setting
// KADERBLICK_SERVICE names, "https://host" or "https://host:port". Without it, or with a value that is not such an
// address, it is the reserved name below: no one can hold a name under ".invalid" (RFC 6761), so no stranger
// receives our users' game keys or publishes rule sets for them, and the fetch helper sends nothing there.
inline QString reservedMakerService()
{
    return QStringLiteral("kaderblick.invalid");
}
// The service's host with its port when the setting names one ("host" or "host:port").
QString makerService();
// True when KADERBLICK_SERVICE names a usable address; only then is there a maker's web site to show or open.
bool makerServiceSet();
// Names under the reserved top-level domain ".invalid" never resolve; no request is sent for them.
bool isReserved(const QString& host);
// The portal hosts that answer over TLS: the SIS-Handball and Handball4All sites and every nuLiga host. Whatever
// scheme an address of theirs carries (typed by a user, read from a page, stored by an earlier version), the fetch
// helper asks them over https. The SIS-Handball live ticker is not among them: it is only known with http addresses.
bool answersOverTls(const QString& host);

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
// The well-known server asked by the online test.
inline QString onlineTest()
{
    return QStringLiteral("www.example.com");
}

} // namespace Hosts
