#pragma once

#include "SimLeague.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

// What the stand-in answers for one request, by the real host (the Host header) and the path and query: the pages
// of the three portals for their generated leagues, the maker's web service and the online test. In folder mode
// saved pages take the place of the generated ones.
class PortalSite
{
public:
    struct Answer
    {
        int status = 404;
        QByteArray contentType = QByteArrayLiteral("text/html; charset=utf-8");
        QByteArray body;
    };

    // A report served wrongly: the report of another game of the league (`otherKey`), or the asked game's report
    // with its teams named the wrong way round or named as two other clubs (SimLeague::withTeamsRenamed), dated a
    // year earlier (the same teams' game of another season), naming the clubs' next teams ("... 2": the report of
    // the club's other team), numbered as the league's next game (an identical fixture of another number), or naming
    // its home team on both sides.
    struct ReportTwist
    {
        enum class Kind
        {
            None,
            OtherGame,
            SwappedSides,
            ForeignTeams,
            EarlierDate,
            OtherTeams,
            OtherNumber,
            HomeTwice
        };
        Kind kind = Kind::None;
        QString otherKey;
    };

    PortalSite(quint32 seed, int gamesPerTeam);
    ~PortalSite();

    void setPagesDir(const QString& dir) { m_pagesDir = dir; }
    // Serves the hand-made fixture season (SimLeague::fixture) of each portal instead of the generated leagues.
    void useFixture();
    // Hostile names in the first team of the SIS-Handball and Handball4All leagues (SimLeague::makeNamesHostile).
    // nuLiga's person text runs names and figures together, and its reader cannot tell them apart.
    void useHostileNames();
    // Teams that share a club or a town in every portal's league (SimLeague::makeTeamNamesakes): a club's two teams, a
    // town's two clubs, written otherwise in Handball4All's game list than in its table and reports.
    void useTeamNamesakes();
    // Every SIS-Handball and Handball4All team page answers also at the key its team had before the league's teams
    // were numbered anew (formerKey), while the pages write the present keys only: an address kept from before finds
    // the team, but no row of its table carries that address's key.
    void useFormerKeys() { m_formerKeys = true; }
    // The key a team had before: Handball4All's teamID 1000 higher, SIS-Handball's team number 100 higher.
    static QString formerKey(SimLeague::Portal portal, const QString& key);
    // The same, with SIS-Handball's table and nuLiga's heading writing the second team and the combined club
    // otherwise than their game lists and reports (SimLeague::makeTableNames).
    void useTableNames();
    void setPublishedVersion(const QString& version) { m_version = version; }
    // The rule-set file the maker's web service publishes instead of the built-in rule sets.
    void setPublishedRules(const QByteArray& file) { m_rules = file; }
    // Serves every page of a portal's own hosts in Windows-1252, named in the Content-Type header and in the page's
    // <meta>, as older portal servers do. The maker's converted reports stay UTF-8.
    void setWindows1252(SimLeague::Portal portal) { m_windows1252.insert(portal); }
    // Another host that answers as the maker's web service, besides the reserved name the program uses when no
    // service is set (a test of the KADERBLICK_SERVICE setting points it here).
    void addServiceHost(const QString& host) { m_serviceHosts.append(host.toLower()); }
    bool isServiceHost(const QString& host) const;

    // The answer to a request; a report route with a twist (Kind::None: none) answers its report wrongly.
    Answer answer(const QByteArray& method, const QString& host, const QUrl& url, const ReportTwist& twist) const;

    // One team-page address per portal, as a user would paste it.
    static QStringList demoAddresses();
    // The file that holds the saved page of a host and a path with query in folder mode.
    static QString pageFileName(const QString& host, const QByteArray& pathAndQuery);
    // The published rule-set file: every built-in rule set under its download name.
    static QByteArray ruleSetFile();
    // The name under which the rule set of a holder property is published.
    static QString downloadName(const QString& property);
    static QByteArray digest(const QString& id);

    const SimLeague& league(SimLeague::Portal portal) const;

private:
    Answer fromFolder(const QString& host, const QUrl& url) const;
    Answer generated(const QByteArray& method, const QString& host, const QUrl& url, const ReportTwist& twist) const;
    Answer sis(const QUrl& url) const;
    Answer sisTicker(const QUrl& url, const ReportTwist& twist) const;
    Answer handball4All(const QUrl& url, const ReportTwist& twist) const;
    Answer nuliga(const QUrl& url) const;
    Answer maker(const QUrl& url, const ReportTwist& twist) const;
    Answer inCharset(const QString& host, Answer answer) const;

    std::unique_ptr<SimLeague> m_sis;
    std::unique_ptr<SimLeague> m_h4a;
    std::unique_ptr<SimLeague> m_nuliga;
    QString m_pagesDir;
    QString m_version;
    QSet<SimLeague::Portal> m_windows1252; // the portals whose pages come in windows-1252
    QStringList m_serviceHosts;
    QByteArray m_rules;
    bool m_formerKeys = false;
};
