// SIS-Handball: what sets it apart from the other portals. Every field of its PortalTraits is filled here.
#pragma GCC diagnostic error "-Wmissing-field-initializers"

#include "core/Hosts.h"
#include "import/PortalAddress.h"
#include "import/PortalTraits.h"
#include "import/RawData.h"
#include "import/ReportReader.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

// A game on the SIS-Handball live ticker: the analysis reads its report there, and the windows open the same page.
// The ticker's host is only known with http addresses, unlike the portal's own site.
QString liveticker(const QString& key)
{
    return QStringLiteral("http://") + Hosts::sisLiveticker() + QStringLiteral("/game/show/") + key;
}

bool isTeamPage(const QString& address)
{
    // Any host of the SIS-Handball domain.
    const QString sis = Hosts::sisDomain() + QStringLiteral("/Default.aspx?view=Mannschaft&Liga=");
    return address.contains(sis, Qt::CaseInsensitive);
}

QString teamPage(const QString& lkMannschaft)
{
    return QStringLiteral("https://") + Hosts::sisHandball() + QStringLiteral("/default.aspx?view=Mannschaft&Liga=") +
           lkMannschaft;
}

// The team's key: what follows "Liga=" in the team page's address and in a table row's team link; the stored key is
// that value alone.
QString teamKey(const QString& text)
{
    const QString key = PortalAddress::queryValue(text, QStringLiteral("Liga"));
    if (!key.isEmpty() || text.contains(u'=') || text.contains(u'?'))
        return key;
    return text.trimmed();
}

// The league table is a page of its own, named by the league key the team page links to.
QString table(const QString&, const QString& leagueKey)
{
    return QStringLiteral("https://") + Hosts::sisHandball() + QStringLiteral("/default.aspx?view=Tabelle&Liga=") +
           leagueKey;
}

QString reportRequest(const QString& key, const QString&)
{
    return liveticker(QString::fromLatin1(QUrl::toPercentEncoding(key)));
}

QString reportLink(const QString& lkLiveticker, const QString&)
{
    return liveticker(lkLiveticker);
}

// The game list's blocks are the team names as they are.
QStringList gameListTeams(const QStringList& blocks)
{
    return blocks;
}

Result<QStringList> cutTeams(const QString& raw, const QString& address)
{
    Result<QStringList> result;
    QString text = RawData::withoutName(raw, QStringLiteral("Mannschaft"));
    text.remove(u'\n');
    result.value = RawData::blocks(text);
    // One block per team and the remainder after the last separator: both names must be there, or the guest would
    // be taken for the home team.
    const bool bothNames = result.value.size() >= 3 && !result.value.at(0).isEmpty() && !result.value.at(1).isEmpty();
    if (!bothNames) {
        result.error = ReportCutter::teamsFailure(address);
        return result;
    }
    result.value.removeLast();
    return result;
}

QStringList cutPersons(ReportKind, const QString& raw)
{
    // Line ends stay: they separate the cells of a row. The first block is the table's heading row.
    QString text = RawData::withoutName(raw, QStringLiteral("Spieler"));
    // A line end inside a cell (a name with a line feed in it) is no cell's end: the cells after it keep their
    // places, and the name stays a name.
    static const QRegularExpression cell(QStringLiteral("<td>(.*?)</td>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    QString joined;
    qsizetype from = 0;
    for (auto it = cell.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        joined += QStringView(text).mid(from, match.capturedStart() - from);
        QString inner = match.captured(1);
        inner.replace(u'\r', u' ').replace(u'\n', u' ');
        joined += QStringLiteral("<td>") + inner + QStringLiteral("</td>");
        from = match.capturedEnd();
    }
    joined += QStringView(text).mid(from);
    text = joined;
    text.remove(QStringLiteral("<td>"));
    text.remove(QStringLiteral("</td>"));
    return ReportCutter::blocksBetween(text, 1, 1);
}

// One person a row, its cells one a line.
ReadPersons readPersons(const ReportReader& reader, const QString& element)
{
    return reader.GetSpielerDataSIS(element.split(u'\n'), false);
}

} // namespace

const PortalTraits& sisPortal()
{
    static const PortalTraits traits{
        .portal = Portal::Sis,
        .isTeamPage = isTeamPage,
        .teamPage = teamPage,
        .teamKey = teamKey,
        .table = table,
        .reportRequest = reportRequest,
        .reportLink = reportLink,
        .ownReport = nullptr, // the live ticker is read as it is
        .ruleSetPrefix = "SISrpXML",
        .gameListTeams = gameListTeams,
        .tableOnOwnPage = true,
        .standingFromOwnRow = true,
        .standing = TeamPageImport::standingSis,
        // SIS-Handball's own row counts the games ("played/total").
        .standingCountsGames = true,
        .cutTeams = cutTeams,
        .cutPersons = cutPersons,
        .readPersons = readPersons,
        .penaltiesApart = true,
    };
    return traits;
}
