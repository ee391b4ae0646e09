#include "import/PortalAddress.h"

#include "core/Hosts.h"
#include "import/PortalTraits.h"

#include <QCryptographicHash>

namespace PortalAddress {

// Each portal builds its addresses in its own file (import/Portal<Name>.cpp); these pick the portal's.

QString teamPage(Portal portal, const QString& lkMannschaft)
{
    const PortalTraits* traits = PortalTraits::find(portal);
    return traits ? traits->teamPage(lkMannschaft) : QString();
}

QString table(Portal portal, const QString& teamPage, const QString& leagueKey)
{
    const PortalTraits* traits = PortalTraits::find(portal);
    return traits ? traits->table(teamPage, leagueKey) : QString();
}

QString reportRequest(Portal portal, const QString& key, const QString& nuligaPref)
{
    const PortalTraits* traits = PortalTraits::find(portal);
    return traits ? traits->reportRequest(key, nuligaPref) : QString();
}

QString reportLink(Portal portal, const QString& lkLiveticker, const QString& teamAddress)
{
    const PortalTraits* traits = PortalTraits::find(portal);
    return traits ? traits->reportLink(lkLiveticker, teamAddress) : QString();
}

QString teamKey(Portal portal, const QString& text)
{
    const PortalTraits* traits = PortalTraits::find(portal);
    return traits ? traits->teamKey(text) : QString();
}

QString queryValue(const QString& text, const QString& name)
{
    QString query = text;
    query.replace(QStringLiteral("&amp;"), QStringLiteral("&"), Qt::CaseInsensitive);
    // The query of an address, or the text itself when it is one already.
    if (const qsizetype mark = query.indexOf(u'?'); mark >= 0)
        query = query.mid(mark + 1);
    query = query.section(u'#', 0, 0);
    for (const QString& item : query.split(u'&')) {
        const qsizetype equals = item.indexOf(u'=');
        if (equals > 0 && item.left(equals).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return item.mid(equals + 1).trimmed();
    }
    return {};
}

QString nuligaUrlPref(const QString& teamAddress)
{
    // The address as typed may carry blanks or line ends around it; they belong to no part of the address.
    const QString address = teamAddress.trimmed();
    const qsizetype at = address.indexOf(Hosts::nuLigaDomain(), 0, Qt::CaseInsensitive);
    return at < 0 ? QString() : address.left(at);
}

QString digest(const QString& key)
{
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
}

} // namespace PortalAddress
