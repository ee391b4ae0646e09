// nuLiga: what sets it apart from the other portals. Every field of its PortalTraits is filled here.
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
    // The domain with its leading dot: an association's host label must stand in front of it.
    const QString nuLiga =
        u'.' + Hosts::nuLigaDomain() + QStringLiteral("/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/teamPortrait?teamtable=");
    return address.indexOf(nuLiga, 0, Qt::CaseInsensitive) > 0;
}

// The stored key is the whole team-page address: nuLiga pages lie on the association's host.
QString teamPage(const QString& lkMannschaft)
{
    return lkMannschaft;
}

// The team's table number in the team portrait's address, which is the stored key too.
QString teamKey(const QString& text)
{
    return PortalAddress::queryValue(text, QStringLiteral("teamtable"));
}

// The team page shows the standing.
QString table(const QString& teamPage, const QString&)
{
    return teamPage;
}

// The report is a PDF on the association's host; the maker's conversion service turns it into the page the report
// rule sets read.
QString reportRequest(const QString& key, const QString& nuligaPref)
{
    // The prefix is text the user typed: encoded, so that no "&", "#" or blank in it can add to the query.
    return QStringLiteral("https://") + Hosts::makerService() + QStringLiteral("/pdfparser/parseNuliga.php?url=") +
           QString::fromLatin1(QUrl::toPercentEncoding(nuligaPref)) + QStringLiteral("&id=") +
           QString::fromLatin1(QUrl::toPercentEncoding(key)) + QStringLiteral("&h=") + PortalAddress::digest(key);
}

QString reportLink(const QString& lkLiveticker, const QString& teamAddress)
{
    // Never a prefix left behind by another team: the report lies on this team's association host.
    const QString prefix = PortalAddress::nuligaUrlPref(teamAddress);
    if (prefix.isEmpty())
        return {};
    return prefix + Hosts::nuLigaDomain() +
           QStringLiteral(
               "/cgi-bin/WebObjects/nuLigaDokumentHBDE.woa/wa/nuDokument?dokument=meetingReportHB&meeting=") +
           lkLiveticker;
}

QStringList cutPersons(ReportKind side, const QString& raw)
{
    QString text = RawData::withoutName(raw, side == ReportKind::SpielerHeim ? QStringLiteral("SpielerHeim")
                                                                             : QStringLiteral("SpielerGast"));
    text.remove(u'\n');
    return ReportCutter::blocksBetween(text, 0, 1);
}

// A whole side in one element; only its first line is read.
ReadPersons readPersons(const ReportReader&, const QString& element)
{
    return ReportReader::GetSpielerDataNuliga(element.split(u'\n'));
}

} // namespace

const PortalTraits& nuligaPortal()
{
    static const PortalTraits traits{
        .portal = Portal::Nuliga,
        .isTeamPage = isTeamPage,
        .teamPage = teamPage,
        .teamKey = teamKey,
        .table = table,
        .reportRequest = reportRequest,
        .reportLink = reportLink,
        .ownReport = nullptr, // its reports need the maker's conversion service
        .ruleSetPrefix = "NUrpXML",
        .gameListTeams = TeamPageImport::nuLigaMannschaften,
        .tableOnOwnPage = false,
        // nuLiga's standing box names the place only; the count is that of the teams in the game list.
        .standingFromOwnRow = false,
        .standing = TeamPageImport::standingNuliga,
        .standingCountsGames = false,
        .cutTeams = ReportCutter::teamItemLines,
        .cutPersons = cutPersons,
        .readPersons = readPersons,
        .penaltiesApart = false,
    };
    return traits;
}
