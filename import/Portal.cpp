#include "import/Portal.h"

#include "core/Hosts.h"

#include <QRegularExpression>
#include <QUrl>

Portal CheckSportsystem(const QString& address)
{
    // Any host of the SIS-Handball domain.
    const QString sis = Hosts::sisDomain() + QStringLiteral("/Default.aspx?view=Mannschaft&Liga=");
    if (address.contains(sis, Qt::CaseInsensitive))
        return Portal::Sis;
    const QString h4aShort = Hosts::handball4All() + QStringLiteral("/Spielbetrieb/?orgGrpID=");
    if (address.contains(h4aShort, Qt::CaseInsensitive))
        return Portal::H4a;
    const QString h4aLong = Hosts::handball4All() + QStringLiteral("/Spielbetrieb/index.php?orgGrpID=");
    if (address.contains(h4aLong, Qt::CaseInsensitive))
        return Portal::H4a;
    // The domain with its leading dot: an association's host label must stand in front of it.
    const QString nuLiga =
        u'.' + Hosts::nuLigaDomain() + QStringLiteral("/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/teamPortrait?teamtable=");
    if (address.indexOf(nuLiga, 0, Qt::CaseInsensitive) > 0)
        return Portal::Nuliga;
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
