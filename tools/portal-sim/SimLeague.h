#pragma once

#include "core/Portal.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <random>

// One generated league of one portal: teams with squads, a double round robin, results and the figures of every
// person in every played game. Everything follows from the seed, so a test can rely on the same pages each run.
class SimLeague
{
public:
    // The program's own portal type, so a portal means the same number here as in the stored records.
    using Portal = ::Portal;
    static constexpr Portal Sis = Portal::Sis;
    static constexpr Portal H4a = Portal::H4a;
    static constexpr Portal Nuliga = Portal::Nuliga;

    struct Person
    {
        QString name;
        QString jersey; // a number for players, "A" to "D" for officials
        bool official = false;
        // A player who changes his number during the season: from round `renumberedFrom` on he wears `newJersey`,
        // and a Handball4All report writes the change after his name ("Emmerich, Tobias (24->13)").
        QString newJersey;
        int renumberedFrom = -1;
        // The jersey worn in a round.
        QString jerseyIn(int round) const
        {
            return renumberedFrom >= 0 && round >= renumberedFrom ? newJersey : jersey;
        }
    };

    // One person's figures in one game. Goals include the scored 7-metre throws.
    struct Line
    {
        int person = 0; // index into the team's squad
        int goals = 0;
        int m7Taken = 0;
        int m7Scored = 0;
        int warnings = 0;
        int twoMinutes = 0;
        int disqualifications = 0;
        QStringList times; // "MM:SS" of every penalty, in game order
    };

    struct Game
    {
        int round = 0;
        int home = 0;
        int guest = 0;
        bool played = false;
        int homeGoals = 0;
        int guestGoals = 0;
        int homeHalf = 0;
        int guestHalf = 0;
        QString date;   // dd.MM.yyyy
        QString time;   // HH:mm
        QString key;    // the portal's game key
        QString number; // the game's number in its league, as the list and the report print it ("Spiel Nr.")
        QList<Line> homeLines;
        QList<Line> guestLines;
    };

    // A round in which a team has no game, in a league with an odd number of teams. The nuLiga game list shows it as
    // a row with "spielfrei" in the opponent cell, some with a hall link and some without.
    struct Bye
    {
        int round = 0;
        int team = 0;
        bool home = true;     // the team stands in the home cell, "spielfrei" in the guest cell
        bool hallLink = true; // the row carries a hall link like a game row
        QString date;
    };

    struct Team
    {
        QString name;      // as the heading, the league table and the reports write it
        QString shortName; // as the game list writes it: Handball4All's short form, elsewhere the name itself
        QString tableName; // as SIS-Handball's table and nuLiga's heading write it where that differs from the name
                           // the game list and the reports write; else empty
        QString key;       // the portal's team-page key
        QList<Person> squad;
    };

    struct Standing
    {
        int team = 0;
        int played = 0;
        int won = 0;
        int drawn = 0;
        int lost = 0;
        int goalsFor = 0;
        int goalsAgainst = 0;
        int plusPoints = 0;
        int minusPoints = 0;
    };

    SimLeague(Portal portal, quint32 seed, int gamesPerTeam);

    // A small hand-made season instead of a generated one: four clubs; the first one ("TSV Musterstadt") has three
    // played games (a home win 30:25, an away win 31:28, a home loss 20:22) and one game still to come, with two
    // players (jerseys 10 and 23; the second misses the away game) and one official. Tests check the analysis
    // against figures worked out by hand from it.
    static SimLeague fixture(Portal portal);

    Portal portal() const { return m_portal; }
    QString name() const { return m_name; }
    QString season() const { return QStringLiteral("2024/25"); }
    QString code() const { return m_code; }
    QString key() const { return m_key; }
    int gamesPerTeam() const { return m_gamesPerTeam; }

    const QList<Team>& teams() const { return m_teams; }
    const QList<Game>& games() const { return m_games; }
    const QList<Bye>& byes() const { return m_byes; }
    // Indices into games() of one team's games, in round order, played or not.
    QList<int> gamesOf(int team) const;
    // The table in order of rank.
    QList<Standing> table() const;
    int teamByKey(const QString& key) const;
    int gameByKey(const QString& key) const;

    // The same league with the teams of game `game` named wrongly, for the report of that game only: a portal that
    // answers a key with a report of another game. `swapSides` exchanges the names of home and guest (the lists and
    // the score stay where they are: the report then names the sides the wrong way round); otherwise the two teams
    // take the names of the first two clubs that do not play in the game.
    SimLeague withTeamsRenamed(int game, bool swapSides) const;
    // The same league with game `game` changed, for the report of that game only: a report of the same two teams
    // that is not this game's.
    enum class Change
    {
        YearEarlier, // dated 52 weeks earlier: the same teams' game of another season
        NextTeams,   // both teams named as their clubs' next team ("TSV Musterstadt 2"): the club's other team's game
        NextNumber,  // numbered as the league's next game: an identical fixture of another number
        HomeTwice,   // the home team named on both sides ("DJK Zülpich - DJK Zülpich"), as a portal's slip prints it
    };
    SimLeague withGameChanged(int game, Change change) const;

    // Hostile names in the first team, as a portal (or anything on the way) may serve them. Seven players join its
    // squad with names that hold the marks of a report's layout ("Gast:", "Heim:", a time, a word "2,") or
    // characters that are no letters (escape, bell, a right-to-left override, a line feed), and play its first played
    // game with one goal and one 2-minute suspension each. The first squad player is written with invisible characters
    // (a byte-order mark; a zero-width space and a right-to-left mark) in the team's second and third played game, and
    // the second one with his umlaut as a letter and a combining mark in the third: as squad places of their own
    // with the same jersey, so the reports print them that way.
    void makeNamesHostile();

    // Teams that share a club or a town among teams 1 to 5: a club's two teams (team 1 the second team of team 2's
    // club), a town's two clubs (team 3 a TSG of its town, team 4 a club named after the town: "TSG Gießen", "Gießener
    // Sport-Union") and a combined club of two towns, one of them that town ("SG Höchberg/Gießen"). Handball4All writes
    // them in the game list otherwise than in the table and the reports: the second team's number as "2" there and "II"
    // here ("DJK Zülpich 2", "DJK Zülpich II"), the town's club by its initials and town ("GSU Gießen"), the combined
    // club by two letters of each town ("SG Hö/Gi"). SIS-Handball and nuLiga print a team's one name everywhere. The
    // schedule does not depend on the names: with 12 to 18 games a team, the second team has hosted the first and
    // each of teams 3 to 5 has played the other two. A league of fewer than six teams stays as it is.
    void makeTeamNamesakes();

    // On SIS-Handball and nuLiga, after makeTeamNamesakes: the table (SIS-Handball's league table, nuLiga's heading)
    // writes two of those teams otherwise than the game list and the reports: the second team's number in Roman
    // numerals ("SC Hückeswagen II" for "SC Hückeswagen 2"), and the combined club by the town it shares with the TSG
    // alone ("SG Gießen" for "SG Höchberg/Gießen"), one word with its town rival and not the list's long one.
    // Handball4All's league and a league of fewer than six teams stay as they are.
    void makeTableNames();

    // The name the table writes for a team: its table name where it has one, else its name.
    static QString tableNameOf(const Team& team);

    // The team-page key of the team at index i; independent of the seed so demo addresses stay valid.
    static QString teamKey(Portal portal, int i);
    // The key of the league's game at index i of the schedule; independent of the seed.
    static QString gameKey(Portal portal, int i);
    // The number of the league's game at index i of the schedule.
    static QString gameNumber(Portal portal, int i);

private:
    explicit SimLeague(Portal portal);
    void setNames();
    void makeFixture();
    quint32 next(quint32 bound);
    void makeTeams();
    void addRealTraits();
    // Handball4All's team names: the long names of combined clubs and of a club's second team, and the short forms
    // the game list writes.
    void addH4aTeamNames();
    // A person's name as the portal writes it: SIS-Handball "given family", the other two "family, given".
    QString personName(const QString& given, const QString& family) const;
    // The highest jersey number below 100 that `taken` does not hold, added to it (empty when none is free).
    static QString takeFreeJersey(QSet<QString>& taken);
    void makeSchedule();
    void addEveryPenaltyKind();
    // SIS-Handball's live-ticker spellings of the generated league's persons.
    void writeTickerNames();
    void playGame(Game& game);
    QList<Line> makeLines(int team, int goals);
    QString penaltyTime();

    Portal m_portal;
    std::mt19937 m_random;
    int m_gamesPerTeam;
    QString m_name;
    QString m_code;
    QString m_key;
    QList<Team> m_teams;
    QList<Game> m_games;
    QList<Bye> m_byes;
};
