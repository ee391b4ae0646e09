#pragma once

#include "core/MannschaftObj.h"
#include "core/Result.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class Database;
class PageReader;

// The team-page import of the team window: from the open team's portal pages it works out the own team, its row of
// the league table with place and standings, league and season, fills the team record, and for a team being
// registered stores the league's teams and the own team's standing. Window-free and on the main thread: the team
// window owns it, builds its header rows from the record and headerStage(), shows its messages and installs the club
// chooser.
class TeamPageImport
{
public:
    // Asks the user for the own club: the own team's name as the team page writes it, the names of the league
    // table's rows and the row it proposes (empty text when no row fits clearly). Returns the index of the chosen
    // row.
    using ClubChooser = std::function<qint64(const QString& team, const QStringList& rows, const QString& guess)>;

    TeamPageImport(const PageReader& reader, Database& db, MannschaftPtr team);

    // Working state, kept as the team window keeps it.
    QString MeineMannschaft;
    QString Tore;
    qint64 ToreDiff = 0;
    qint64 SpielGesamtOffiziell = 0;
    QStringList arrVereine;
    qint64 idxVereinAbk = 0;
    bool isFinished = false;
    QString LinkMannschaftsseite;

    void setClubChooser(ClubChooser chooser) { m_chooser = std::move(chooser); }
    // Called whenever the header stage or the offline flag changed, so a window can show the state as it goes (the
    // club chooser opens in the middle of the import).
    void setHeadersChanged(std::function<void()> listener) { m_headersChanged = std::move(listener); }

    // Reads the team page (and league table), fills the record and, for a team being registered, stores the league's
    // teams. It succeeds when the analysis may start. Its value holds the messages for the user that did not stop it,
    // in order (offline, a standing that could not be written); its failure is the message of the step that stopped
    // it, said after them, of the kind Failure::NotStored when the league's teams could not be stored (then none is).
    Result<QStringList> GetHeaders();
    // Writes the open team's standing into its tMannschaft row and, once per matchday, into rMannschaftSpieltag; the
    // message of the step that failed (later steps are not tried).
    Result<void> DBUpdateMannschaft();

    // The Handball4All cleaning of the game list: every entry equal to the first one (the league code) goes.
    static QStringList h4aMannschaften(const QStringList& names);
    // The nuLiga team names of game-row fragments: home and guest of each, where present; a bye row ("spielfrei")
    // gives none.
    static QStringList nuLigaMannschaften(const QStringList& blocks);
    // The own team of a registration and the distinct names of the game list (both without regard to letter
    // case): the most frequent name, of equally frequent ones the first in sorted order.
    struct OwnTeam
    {
        QString name;
        QStringList alle;
    };
    static OwnTeam ownTeamOf(QStringList names);
    // Games played and scheduled and whether the season is over, from the games text of the own row: SIS-Handball
    // "played/total", the other portals the played count with `scheduled` from the game list.
    struct Games
    {
        qint64 played = 0;
        qint64 total = 0;
        bool finished = false;
    };
    static Games gamesOf(Portal portal, const QString& games, qint64 scheduled);
    // The own team's standing read from its table row's cell lines, per portal: the texts of the header's second
    // row and of the team record. `scheduled`: the number of games of the game list.
    struct Standing
    {
        QString games; // "played/total"
        QString guv;   // "won/drawn/lost"
        QString goals; // "for:against"
        qint64 difference = 0;
        QString points;
        Games counts;
    };
    static Standing standingSis(const QStringList& cells, qint64 scheduled);
    static Standing standingH4a(const QStringList& cells, qint64 scheduled);
    static Standing standingNuliga(const QStringList& cells, qint64 scheduled);
    // The team-page address of a team: the typed address of a team being registered, else built by portal from
    // the stored key; empty text for an unknown portal.
    static QString teamPageAddress(const MannschaftObj& team);

    // The text of the team page as the last GetHeaders fetched it; empty when it fetched none (offline, a finished
    // season, a failed fetch). The analysis of the same window opening reads its game keys from it.
    QString teamPage() const;

    // How far this opening's import got, in the order the header rows fill. The record may hold stored values
    // beyond the stage (a stored team read online); only those up to the stage belong to this opening.
    enum class HeaderStage
    {
        Nothing,  // nothing read yet, or the game list failed
        OwnTeam,  // the game list gave the own team's name
        Standing, // the own row of the table gave place, games, won/drawn/lost, goals and points
        Complete, // league and season read too, or the stored values taken (offline, a finished season)
    };
    HeaderStage headerStage() const { return m_headerStage; }
    // The online test failed: the window shows "Offline".
    bool offline() const { return m_offline; }

    static QString msgNoGameList();   // "FEHLER: Konnte Mannschaften nicht ermitteln!"
    static QString msgNoTeams();      // "Fehler: Kann Mannschaften nicht erkennen. ..."
    static QString msgOffline();      // "Keine Verbindung zum Internet!"
    static QString msgNoTable();      // "Fehler: Konnte die Tabelle nicht lesen!"
    static QString msgNoTeamKey();    // the own row gave no team key
    static QString msgNoLeague();     // league and season could not be read
    static QString msgNoClubChosen(); // no club chooser, or it chose no row
    // The chosen row is that of another team of the game list.
    static QString msgOpponentChosen(const QString& row);

private:
    // The RawData of the portal's rule set `kind` over the page at `address`, trimmed, or its failure; the page is
    // fetched at most once per GetHeaders. Empty text, nothing fetched, when the portal has no rule set of that kind.
    Result<QString> rawData(const QString& kind, const QString& address);
    Result<QStringList> storedValues(bool online);
    Result<void> readGameList();
    // The league table and, for a registration, league and season.
    Result<void> readTable();
    // The own row of the table's RawData (OwnTableRow: by the team's key, else by its name, else the user's choice,
    // which is refused when another team of the game list stands for it); `failure` is the last failure of the
    // table's readings, said when there is no row.
    Result<void> readOwnRow(const QString& table, const QString& failure);
    void takeStanding(const Standing& standing);
    // League and season from the RawData of the LigaSaison rule set (empty text: unknown).
    void readLigaSaison(const QString& text);
    Result<QStringList> storeLeagueTeams();
    void reached(HeaderStage stage);
    void changed();

    const PageReader& m_reader;
    Database& m_db;
    MannschaftPtr m_team;
    ClubChooser m_chooser;
    std::function<void()> m_headersChanged;
    HeaderStage m_headerStage = HeaderStage::Nothing;
    bool m_offline = false;
    QHash<QString, QString> m_pages; // page text by address, for one GetHeaders
    QStringList m_listTeams;         // the distinct teams of the game list, the own team's among them
};
