// Handball4All: what sets it apart from the other portals. Every field of its PortalTraits is filled here.
#pragma GCC diagnostic error "-Wmissing-field-initializers"

#include "core/Hosts.h"
#include "import/PortalAddress.h"
#include "import/PortalTraits.h"
#include "import/RawData.h"
#include "import/ReportReader.h"

#include <QUrl>

namespace {

bool isTeamPage(const QString& address)
{
    const QString shortForm = Hosts::handball4All() + QStringLiteral("/Spielbetrieb/?orgGrpID=");
    const QString longForm = Hosts::handball4All() + QStringLiteral("/Spielbetrieb/index.php?orgGrpID=");
    return address.contains(shortForm, Qt::CaseInsensitive) || address.contains(longForm, Qt::CaseInsensitive);
}

QString teamPage(const QString& lkMannschaft)
{
    return QStringLiteral("https://") + Hosts::handball4All() + QStringLiteral("/Spielbetrieb/index.php?orgGrpID=") +
           lkMannschaft;
}

// The team's number in the portal: the "teamID" of the team page's query, which the stored key and every row of
// the league table carry too ("56&score=104321&teamID=581000").
QString teamKey(const QString& text)
{
    return PortalAddress::queryValue(text, QStringLiteral("teamID"));
}

// The team page shows the league table.
QString table(const QString& teamPage, const QString&)
{
    return teamPage;
}

// The report is a PDF; the maker's conversion service turns it into the page the report rule sets read.
QString reportRequest(const QString& key, const QString&)
{
    return QStringLiteral("https://") + Hosts::makerService() + QStringLiteral("/pdfparser/parseH4A.php?id=") +
           QString::fromLatin1(QUrl::toPercentEncoding(key)) + QStringLiteral("&h=") + PortalAddress::digest(key);
}

QString reportLink(const QString& lkLiveticker, const QString&)
{
    return QStringLiteral("https://") + Hosts::handball4All() + QStringLiteral("/misc/sboPublicReports.php?sGID=") +
           lkLiveticker;
}

// The report PDF the portal publishes, which the program reads by itself.
QString ownReport(const QString& key)
{
    return reportLink(key, {});
}

QStringList cutPersons(ReportKind, const QString& raw)
{
    // The "0 " stands where a SIS-Handball row has its id cell. The last line of a side is no person.
    QString text = raw;
    text.replace(QStringLiteral("Spieler: "), QStringLiteral("0 "));
    text.remove(u'\n');
    return ReportCutter::blocksBetween(text, 0, 2);
}

// One person a line of the conversion service's page, cut at every blank.
ReadPersons readPersons(const ReportReader&, const QString& element)
{
    return ReportReader::GetSpielerDataH4A(element.split(u' '));
}

} // namespace

const PortalTraits& h4aPortal()
{
    static const PortalTraits traits{
        .portal = Portal::H4a,
        .isTeamPage = isTeamPage,
        .teamPage = teamPage,
        .teamKey = teamKey,
        .table = table,
        .reportRequest = reportRequest,
        .reportLink = reportLink,
        .ownReport = ownReport,
        .ruleSetPrefix = "H4ArpXML",
        .gameListTeams = TeamPageImport::h4aMannschaften,
        .tableOnOwnPage = false,
        .standingFromOwnRow = true,
        .standing = TeamPageImport::standingH4a,
        .standingCountsGames = false,
        .cutTeams = ReportCutter::teamItemLines,
        .cutPersons = cutPersons,
        .readPersons = readPersons,
        .penaltiesApart = false,
    };
    return traits;
}
