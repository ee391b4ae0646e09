/*
 * Answers each simulated request with a page, either from a folder of saved pages when one is set
 * or generated from three SimLeague instances built from one seed. answer() tries the folder first
 * and otherwise falls back to generated(). generated() dispatches by host to one method per
 * portal, and to maker() for the service hosts. inCharset() then re-encodes text pages for portals
 * listed in m_windows1252. A ReportTwist handed down from the server makes the report routes draw
 * a changed league, or another game, through twisted(). The use* methods change the leagues in
 * place, so later answers show the change.
 */
#include "PortalSite.h"

#include "H4aPages.h"
#include "H4aReportSheet.h"
#include "NuligaPages.h"
#include "SisPages.h"

#include "core/Hosts.h"
#include "core/Version.h"
#include "import/RuleSets.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {

// A 200 answer with the given body; the content type stays Answer's default.
PortalSite::Answer page(const QByteArray& body)
{
    PortalSite::Answer a;
    a.status = 200;
    a.body = body;
    return a;
}

// The 404 answer with a small HTML page, used for every route, key or game the site does not know.
PortalSite::Answer notFound()
{
    PortalSite::Answer a;
    a.status = 404;
    a.body = QByteArrayLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>404</title></head>\n"
                               "<body><h1>404 - Seite nicht gefunden</h1></body></html>\n");
    return a;
}

// A 200 plain-text answer, used for the version and rule-set downloads.
PortalSite::Answer text(const QByteArray& body)
{
    PortalSite::Answer a = page(body);
    a.contentType = QByteArrayLiteral("text/plain; charset=utf-8");
    return a;
}

// The Windows-1252 bytes of a text; a character the charset lacks becomes "?".
QByteArray toWindows1252(const QString& text)
{
    // Covers the bytes 0x80 to 0x9F: entry i holds the character of byte 0x80 + i, and 0 marks a
    // byte with no character. Every other code point below 0x100 maps to itself.
    static const char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // ASCII and the upper Latin-1 range keep their value as the byte; for example U+00E4
        // becomes byte 0xE4.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes.append(char(u));
            continue;
        }
        char out = '?';
        // Linear search of the table. A character found nowhere stays '?', and since a QString is
        // walked in UTF-16 units, a character beyond U+FFFF gives two of them.
        for (int i = 0; i < 32; ++i) {
            if (high[i] != 0 && high[i] == u)
                out = char(0x80 + i);
        }
        bytes.append(out);
    }
    return bytes;
}

QString queryValue(const QUrl& url, const QString& key)
{
    // Keys compared without regard to case, as the portals' servers do.
    const QUrlQuery query(url);
    // The first item whose key matches wins. An absent key gives an empty string, the same as an
    // empty value.
    for (const auto& item : query.queryItems(QUrl::FullyDecoded))
        if (item.first.compare(key, Qt::CaseInsensitive) == 0)
            return item.second;
    return {};
}

// The report of game `game` of `league`, drawn by `draw(league, game)`, as the twist serves it.
template <typename Draw>
QByteArray twisted(const SimLeague& league, int game, const PortalSite::ReportTwist& twist, Draw draw)
{
    using Kind = PortalSite::ReportTwist::Kind;
    switch (twist.kind) {
    case Kind::OtherGame: {
        // A key the league does not know falls back to the asked game, so the answer is then the
        // plain report.
        const int other = league.gameByKey(twist.otherKey);
        return draw(league, other >= 0 ? other : game);
    }
    case Kind::SwappedSides:
        // Swapped sides pass true and foreign teams pass false to withTeamsRenamed. Each changed
        // league is drawn with the same game index as the request.
        return draw(league.withTeamsRenamed(game, true), game);
    case Kind::ForeignTeams:
        return draw(league.withTeamsRenamed(game, false), game);
    case Kind::EarlierDate:
        return draw(league.withGameChanged(game, SimLeague::Change::YearEarlier), game);
    case Kind::OtherTeams:
        return draw(league.withGameChanged(game, SimLeague::Change::NextTeams), game);
    case Kind::OtherNumber:
        return draw(league.withGameChanged(game, SimLeague::Change::NextNumber), game);
    case Kind::HomeTwice:
        return draw(league.withGameChanged(game, SimLeague::Change::HomeTwice), game);
    case Kind::None:
        break;
    }
    // None draws the asked game of the unchanged league.
    return draw(league, game);
}

} // namespace

// All three leagues take the same seed and games per team, so one seed reproduces the whole site.
PortalSite::PortalSite(quint32 seed, int gamesPerTeam)
    : m_sis(std::make_unique<SimLeague>(SimLeague::Sis, seed, gamesPerTeam)),
      m_h4a(std::make_unique<SimLeague>(SimLeague::H4a, seed, gamesPerTeam)),
      m_nuliga(std::make_unique<SimLeague>(SimLeague::Nuliga, seed, gamesPerTeam)), m_version(Version::LongVersion())
{
}

PortalSite::~PortalSite() = default;

// Replaces the generated leagues with fixed ones; any make* changes applied before are gone with
// the old objects.
void PortalSite::useFixture()
{
    m_sis = std::make_unique<SimLeague>(SimLeague::fixture(SimLeague::Sis));
    m_h4a = std::make_unique<SimLeague>(SimLeague::fixture(SimLeague::H4a));
    m_nuliga = std::make_unique<SimLeague>(SimLeague::fixture(SimLeague::Nuliga));
}

// Only m_sis and m_h4a get hostile names; m_nuliga keeps its own.
void PortalSite::useHostileNames()
{
    m_sis->makeNamesHostile();
    m_h4a->makeNamesHostile();
}

// The key a team had before, used by the m_formerKeys lookups. For m_sis the number in the last
// three characters is raised by 100, so a tail of 123 becomes 223 but 950 becomes 1050 and the key
// grows a digit. For m_h4a the number after "teamID=" is raised by 1000, so 7 becomes 1007. Other
// portals keep the key.
QString PortalSite::formerKey(SimLeague::Portal portal, const QString& key)
{
    switch (portal) {
    case SimLeague::Sis:
        return key.left(key.size() - 3) + QString::number(key.right(3).toInt() + 100);
    case SimLeague::H4a: {
        const QString team = key.section(QStringLiteral("teamID="), 1);
        return key.section(QStringLiteral("teamID="), 0, 0) + QStringLiteral("teamID=") +
               QString::number(team.toLongLong() + 1000);
    }
    case Portal::None:
    case SimLeague::Nuliga:
        break;
    }
    return key;
}

void PortalSite::useTeamNamesakes()
{
    m_sis->makeTeamNamesakes();
    m_h4a->makeTeamNamesakes();
    m_nuliga->makeTeamNamesakes();
}

// Table names build on the namesakes, so those are made first; m_h4a gets namesakes but no table
// names.
void PortalSite::useTableNames()
{
    useTeamNamesakes();
    m_sis->makeTableNames();
    m_nuliga->makeTableNames();
}

// Any portal other than Sis and H4a gets m_nuliga.
const SimLeague& PortalSite::league(SimLeague::Portal portal) const
{
    switch (portal) {
    case SimLeague::Sis:
        return *m_sis;
    case SimLeague::H4a:
        return *m_h4a;
    case Portal::None: // no league of the stand-in
    case SimLeague::Nuliga:
        break;
    }
    return *m_nuliga;
}

// Start addresses for team 0 of each generated league, each in the form its team-page route in
// this file accepts.
QStringList PortalSite::demoAddresses()
{
    return {
        QStringLiteral("https://") + Hosts::sisHandball() + QStringLiteral("/Default.aspx?view=Mannschaft&Liga=") +
            SimLeague::teamKey(SimLeague::Sis, 0),
        QStringLiteral("https://") + Hosts::handball4All() + QStringLiteral("/Spielbetrieb/index.php?orgGrpID=") +
            SimLeague::teamKey(SimLeague::H4a, 0),
        QStringLiteral("https://hnr-handball.") + Hosts::nuLigaDomain() +
            QStringLiteral("/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/teamPortrait?teamtable=") +
            SimLeague::teamKey(SimLeague::Nuliga, 0) +
            QStringLiteral("&pageState=vorrunde&championship=HNR2425&group=301234"),
    };
}

// The file name of a saved page: the lower-cased host, a slash, then the path and query
// percent-encoded. Because "/" and "?" are encoded too, each page is one flat file in the host's
// folder.
QString PortalSite::pageFileName(const QString& host, const QByteArray& pathAndQuery)
{
    return host.toLower() + u'/' + QString::fromLatin1(pathAndQuery.toPercentEncoding());
}

// Lower-case hex SHA-1 of the id, the check value maker() expects in the h parameter.
QByteArray PortalSite::digest(const QString& id)
{
    return QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha1).toHex();
}

// The reserved service host always counts; m_serviceHosts adds further hosts.
bool PortalSite::isServiceHost(const QString& host) const
{
    return host == Hosts::reservedMakerService() || m_serviceHosts.contains(host);
}

PortalSite::Answer PortalSite::answer(const QByteArray& method, const QString& host, const QUrl& url,
                                      const ReportTwist& twist) const
{
    if (!m_pagesDir.isEmpty()) {
        // A saved page is served as it was stored, without the charset conversion that generated
        // pages get.
        Answer a = fromFolder(host, url);
        // The maker's web service and the online test keep answering, so the program starts as usual.
        if (a.status == 200 || (!isServiceHost(host) && host != Hosts::onlineTest()))
            return a;
    }
    return inCharset(host, generated(method, host, url, twist));
}

PortalSite::Answer PortalSite::inCharset(const QString& host, Answer answer) const
{
    SimLeague::Portal portal;
    // Only portal hosts can be converted; service hosts and unknown hosts pass through unchanged.
    if (host == Hosts::sisHandball() || host == Hosts::sisLiveticker())
        portal = SimLeague::Sis;
    else if (host == Hosts::handball4All())
        portal = SimLeague::H4a;
    else if (host.endsWith(u'.' + Hosts::nuLigaDomain()))
        portal = SimLeague::Nuliga;
    else
        return answer;
    // Conversion needs the portal in m_windows1252, status 200 and a text type, so PDFs and 404
    // pages stay as they are.
    if (!m_windows1252.contains(portal) || answer.status != 200 || !answer.contentType.startsWith("text/"))
        return answer;
    QString text = QString::fromUtf8(answer.body);
    // Only this exact meta tag is rewritten to match the new bytes; a page spelling it otherwise
    // keeps its old declaration.
    text.replace(QStringLiteral("<meta charset=\"utf-8\">"), QStringLiteral("<meta charset=\"windows-1252\">"));
    answer.body = toWindows1252(text);
    answer.contentType = QByteArrayLiteral("text/html; charset=windows-1252");
    return answer;
}

PortalSite::Answer PortalSite::fromFolder(const QString& host, const QUrl& url) const
{
    // The encoded path, plus "?query" only when there is one, in the form pageFileName expects.
    QByteArray pathAndQuery = url.path(QUrl::FullyEncoded).toUtf8();
    if (url.hasQuery())
        pathAndQuery += '?' + url.query(QUrl::FullyEncoded).toUtf8();
    QFile file(QDir(m_pagesDir).filePath(pageFileName(host, pathAndQuery)));
    // A missing or unreadable file gives the usual 404.
    if (!file.open(QIODevice::ReadOnly))
        return notFound();
    return page(file.readAll());
}

PortalSite::Answer PortalSite::generated(const QByteArray& method, const QString& host, const QUrl& url,
                                         const ReportTwist& twist) const
{
    if (host == Hosts::onlineTest()) {
        // The online-test host is checked before the GET/HEAD rule, so it answers its root to any
        // method.
        if (url.path() == QStringLiteral("/") || url.path().isEmpty())
            return page(QByteArrayLiteral("<!DOCTYPE html>\n<html><body><p>Online.</p></body></html>\n"));
        return notFound();
    }
    if (method != "GET" && method != "HEAD")
        return notFound();
    if (host == Hosts::sisHandball())
        return sis(url);
    if (host == Hosts::sisLiveticker())
        return sisTicker(url, twist);
    if (host == Hosts::handball4All())
        return handball4All(url, twist);
    // Any subdomain of the league domain reaches these pages, whatever its first label is.
    if (host.endsWith(u'.' + Hosts::nuLigaDomain()))
        return nuliga(url);
    if (isServiceHost(host))
        return maker(url, twist);
    return notFound();
}

PortalSite::Answer PortalSite::sis(const QUrl& url) const
{
    // The path is compared without case, so "/Default.aspx" from demoAddresses matches.
    if (url.path().compare(QStringLiteral("/default.aspx"), Qt::CaseInsensitive) != 0)
        return notFound();
    const QString view = queryValue(url, QStringLiteral("view"));
    const QString key = queryValue(url, QStringLiteral("Liga"));
    if (view.compare(QStringLiteral("Mannschaft"), Qt::CaseInsensitive) == 0) {
        int team = m_sis->teamByKey(key);
        // With m_formerKeys set, a key no team has now is compared with each team's former key.
        // The loop stops at the first hit because team is no longer negative.
        for (int i = 0; team < 0 && m_formerKeys && i < m_sis->teams().size(); ++i)
            team = formerKey(SimLeague::Sis, m_sis->teams().at(i).key) == key ? i : -1;
        if (team >= 0)
            return page(SisPages::teamPage(*m_sis, team));
    } else if (view.compare(QStringLiteral("Tabelle"), Qt::CaseInsensitive) == 0 && key == m_sis->key()) {
        // The table answers only for the league's own key.
        return page(SisPages::tablePage(*m_sis));
    }
    return notFound();
}

PortalSite::Answer PortalSite::sisTicker(const QUrl& url, const ReportTwist& twist) const
{
    const QString prefix = QStringLiteral("/game/show/");
    if (!url.path().startsWith(prefix))
        return notFound();
    // Everything after the prefix is taken as the game key, so a trailing slash or an extra
    // segment finds no game.
    const int game = m_sis->gameByKey(url.path().mid(prefix.size()));
    // An unplayed game has no ticker page yet.
    if (game < 0 || !m_sis->games().at(game).played)
        return notFound();
    return page(twisted(*m_sis, game, twist, SisPages::tickerPage));
}

PortalSite::Answer PortalSite::handball4All(const QUrl& url, const ReportTwist& twist) const
{
    const QString path = url.path();
    if (path == QStringLiteral("/misc/sboPublicReports.php")) {
        // The portal's report PDF of a played game.
        const int game = m_h4a->gameByKey(queryValue(url, QStringLiteral("sGID")));
        // An unknown or unplayed game gets a 404 in place of the PDF.
        if (game < 0 || !m_h4a->games().at(game).played)
            return notFound();
        Answer a = page(twisted(*m_h4a, game, twist, H4aReportSheet::reportPdf));
        // Set after page(), which leaves the default type, so the PDF is labelled as such.
        a.contentType = QByteArrayLiteral("application/pdf");
        return a;
    }
    if (path != QStringLiteral("/Spielbetrieb/index.php") && path != QStringLiteral("/Spielbetrieb/") &&
        path != QStringLiteral("/Spielbetrieb"))
        return notFound();
    // The team key is rebuilt from three query values in a fixed order, so the parameters may come
    // in any order or case. A missing parameter counts as empty inside the key.
    const QString key = queryValue(url, QStringLiteral("orgGrpID")) + QStringLiteral("&score=") +
                        queryValue(url, QStringLiteral("score")) + QStringLiteral("&teamID=") +
                        queryValue(url, QStringLiteral("teamID"));
    int team = m_h4a->teamByKey(key);
    for (int i = 0; team < 0 && m_formerKeys && i < m_h4a->teams().size(); ++i)
        team = formerKey(SimLeague::H4a, m_h4a->teams().at(i).key) == key ? i : -1;
    if (team < 0)
        return notFound();
    return page(H4aPages::teamPage(*m_h4a, team));
}

PortalSite::Answer PortalSite::nuliga(const QUrl& url) const
{
    if (url.path() != QStringLiteral("/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/teamPortrait"))
        return notFound();
    // Only the teamtable value selects the team; the other query parameters are ignored.
    const int team = m_nuliga->teamByKey(queryValue(url, QStringLiteral("teamtable")));
    if (team < 0)
        return notFound();
    return page(NuligaPages::teamPage(*m_nuliga, team));
}

PortalSite::Answer PortalSite::maker(const QUrl& url, const ReportTwist& twist) const
{
    const QString path = url.path();
    if (path == QStringLiteral("/_downloads/QX-Kaderblick/vQXK.txt"))
        return text(m_version.toUtf8() + QByteArrayLiteral("\nKaderblick - die Analyse Deiner Handballmannschaft\n"));
    if (path == QStringLiteral("/_downloads/QX-Kaderblick/rpXML_v26.txt"))
        return text(m_rules.isNull() ? ruleSetFile() : m_rules);

    const bool h4a = path == QStringLiteral("/pdfparser/parseH4A.php");
    const bool nuliga = path == QStringLiteral("/pdfparser/parseNuliga.php");
    if (!h4a && !nuliga)
        return notFound();
    const QString id = queryValue(url, QStringLiteral("id"));
    // h must equal digest(id) exactly, as lower-case hex. A missing id or a wrong check gets 403
    // before any game is looked up.
    if (id.isEmpty() || queryValue(url, QStringLiteral("h")).toLatin1() != digest(id)) {
        Answer a;
        a.status = 403;
        a.body = QByteArrayLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head>\n"
                                   "<body><p>Fehler: Ungültige Prüfsumme. Der Bericht wird nicht umgewandelt.</p>"
                                   "</body></html>\n");
        return a;
    }
    // The path picks the league and the page drawer. The answer is the converted HTML report, not
    // the PDF.
    const SimLeague& league = h4a ? *m_h4a : *m_nuliga;
    const int game = league.gameByKey(id);
    if (game < 0 || !league.games().at(game).played)
        return notFound();
    return page(twisted(league, game, twist, h4a ? H4aPages::reportPage : NuligaPages::reportPage));
}

QString PortalSite::downloadName(const QString& property)
{
    // The published file names its rule sets by portal and kind; nuLiga spells three of them its own way.
    static const QList<QPair<QString, QString>> prefixes = {{QStringLiteral("SISrpXML"), QStringLiteral("SIS")},
                                                            {QStringLiteral("H4ArpXML"), QStringLiteral("H4A")},
                                                            {QStringLiteral("NUrpXML"), QStringLiteral("nu")}};
    // The first matching prefix decides. For example "SISrpXMLTabelle" becomes "SISTabelle" and
    // "NUrpXMLTabelle" becomes "nuMannschaftTabelle". A property with no known prefix gives an
    // empty name.
    for (const auto& [prefix, name] : prefixes) {
        if (!property.startsWith(prefix))
            continue;
        const QString kind = property.mid(prefix.size());
        if (name == QStringLiteral("nu")) {
            if (kind == QStringLiteral("Tabelle"))
                return QStringLiteral("nuMannschaftTabelle");
            if (kind == QStringLiteral("LivetickerHeim"))
                return QStringLiteral("nuSpielerHeim");
            if (kind == QStringLiteral("LivetickerGast"))
                return QStringLiteral("nuSpielerGast");
        }
        return name + kind;
    }
    return {};
}

// Concatenates every built-in rule set in the order of RuleSets::names(), each with its
// bezeichnung attribute set to its download name.
QByteArray PortalSite::ruleSetFile()
{
    static const QRegularExpression bezeichnung(QStringLiteral("bezeichnung=\"[^\"]*\""));
    QStringList pieces;
    for (const QString& property : RuleSets::names()) {
        QString text = RuleSets::builtIn(property);
        // indexOf and match both find the first occurrence, so only the first bezeichnung of each
        // rule set is replaced.
        text.replace(text.indexOf(bezeichnung), bezeichnung.match(text).capturedLength(),
                     QStringLiteral("bezeichnung=\"") + downloadName(property) + u'"');
        pieces.append(text);
    }
    // Line breaks around the markers, as the published file has them; the download removes them before cutting.
    return pieces.join(QStringLiteral("\n<!--break-->\n")).toUtf8() + '\n';
}
