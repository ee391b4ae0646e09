#include "import/TeamAddress.h"

#include "import/PortalTraits.h"

#include <QRegularExpression>
#include <QUrl>

Portal CheckSportsystem(const QString& address)
{
    // Each portal recognises its own team pages (import/Portal<Name>.cpp).
    for (const PortalTraits* portal : PortalTraits::all()) {
        if (portal->isTeamPage(address))
            return portal->portal;
    }
    return Portal::None;
}

QString typedTeamAddress(const QString& typed)
{
    const QString text = typed.trimmed();
    // A scheme is letters, digits, "+", "-" and "." after a first letter, then ":"; "host:443/..." has a port there.
    static const QRegularExpression withScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?![0-9]+(/|$))"));
    const bool hasScheme = withScheme.match(text).hasMatch();
    const QString address = hasScheme ? text : QStringLiteral("https://") + text;
    const QUrl url(address, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return {};
    return hasScheme ? typed : address;
}
