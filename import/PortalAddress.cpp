#include "import/PortalAddress.h"

#include "core/Hosts.h"

#include <QCryptographicHash>
#include <QUrl>

namespace {

// A game on the SIS-Handball live ticker: the analysis reads its report there, and the windows open the same page.
QString sisLiveticker(const QString& key)
{
    return QStringLiteral("http://") + Hosts::sisLiveticker() + QStringLiteral("/game/show/") + key;
}

} // namespace

namespace PortalAddress {

QString teamPage(Portal portal, const QString& lkMannschaft)
{
    switch (portal) {
    case Portal::Sis:
        return QStringLiteral("http://") + Hosts::sisHandball() +
               QStringLiteral("/default.aspx?view=Mannschaft&Liga=") + lkMannschaft;
    case Portal::H4a:
        return QStringLiteral("http://") + Hosts::handball4All() + QStringLiteral("/Spielbetrieb/index.php?orgGrpID=") +
               lkMannschaft;
    case Portal::Nuliga:
        return lkMannschaft;
    case Portal::None:
        break;
    }
    return {};
}

QString table(Portal portal, const QString& teamPage, const QString& leagueKey)
{
    switch (portal) {
    case Portal::Sis:
        return QStringLiteral("http://") + Hosts::sisHandball() + QStringLiteral("/default.aspx?view=Tabelle&Liga=") +
               leagueKey;
    case Portal::H4a:
    case Portal::Nuliga:
        return teamPage;
    case Portal::None:
        break;
    }
    return {};
}

QString reportRequest(Portal portal, const QString& key, const QString& nuligaPref)
{
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(key));
    switch (portal) {
    case Portal::Sis:
        return sisLiveticker(encoded);
    case Portal::H4a:
        return QStringLiteral("https://") + Hosts::makerService() + QStringLiteral("/pdfparser/parseH4A.php?id=") +
               encoded + QStringLiteral("&h=") + digest(key);
    case Portal::Nuliga:
        // The prefix is text the user typed: encoded, so that no "&", "#" or blank in it can add to the query.
        return QStringLiteral("https://") + Hosts::makerService() + QStringLiteral("/pdfparser/parseNuliga.php?url=") +
               QString::fromLatin1(QUrl::toPercentEncoding(nuligaPref)) + QStringLiteral("&id=") + encoded +
               QStringLiteral("&h=") + digest(key);
    case Portal::None:
        break;
    }
    return {};
}

QString reportLink(Portal portal, const QString& lkLiveticker, const QString& teamAddress)
{
    switch (portal) {
    case Portal::Sis:
        return sisLiveticker(lkLiveticker);
    case Portal::H4a:
        return QStringLiteral("http://") + Hosts::handball4All() + QStringLiteral("/misc/sboPublicReports.php?sGID=") +
               lkLiveticker;
    case Portal::Nuliga: {
        // Never a prefix left behind by another team: the report lies on this team's association host.
        const QString prefix = nuligaUrlPref(teamAddress);
        if (prefix.isEmpty())
            return {};
        return prefix + Hosts::nuLigaDomain() +
               QStringLiteral("/cgi-bin/WebObjects/nuLigaDokumentHBDE.woa/wa/"
                              "nuDokument?dokument=meetingReportHB&meeting=") +
               lkLiveticker;
    }
    case Portal::None:
        break;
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
