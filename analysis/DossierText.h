#pragma once

#include "analysis/TeamFigures.h"
#include "core/Portal.h"
#include "core/SpielerObj.h"

#include <QList>
#include <QString>
#include <QStringList>

// The two texts of the team dossier, built from what the team window shows: the player summary (one block per
// player row, a summary line and the player's remark) and the dossier text that the export writes. Window-free: the
// dossier window hands in each row's season record with the cells it shows and shows or saves what comes back.
class DossierText
{
public:
    // One row of the team window's player list: the player's season record and the cells the summary copies.
    struct PlayerRow
    {
        SpielerPtr player; // the row's season record; none for a row without one
        QString jersey;    // "#"
        QString positions; // "Positionen"
        QString average;   // "Ø Tore"
    };

    // The team window's table figures and home/away statistics as shown.
    struct Figures
    {
        TableFigures table;          // the row of the league table
        QString statistik;           // the statistics label
        SeasonStatistics statistics; // home, away, all games
    };

    // How the team's reports count penalties. SIS-Handball reports give warnings, suspensions and disqualifications
    // apart; the Handball4All and nuLiga pages of the conversion service give bare times, which the readers put into
    // all three counters, so there one figure (`Strafen`, every penalty once) means something, which the team window
    // shows as "Strafen".
    enum class Penalties
    {
        Separate,
        OneCount,
    };
    // The counting of `portal`: apart where its reports tell the kinds apart (PortalTraits::penaltiesApart:
    // SIS-Handball), one count for every other portal (`Portal::None` too).
    static Penalties penaltiesOf(Portal portal);

    // The line end of every line the dossier builds.
    static QString lineEnd();

    // The summary line of the player in `row`, which has his record.
    static QString GetSpielerData(const PlayerRow& row, Penalties penalties = Penalties::Separate);

    // The player summary: mode 0 every row, any other mode only the rows whose player has a remark. Blocks are
    // separated by an empty line and followed by one line end; without any block the summary is a single line end.
    // A row without a record is left out.
    static QString GetSpielerMain(const QList<PlayerRow>& rows, qint64 mode, Penalties penalties = Penalties::Separate);

    // The whole dossier as the export writes it. `allPlayers` tells whether the summary holds every player.
    static QString Export(const QString& headline, const Figures& figures, const QString& note,
                          const QString& playerSummary, bool allPlayers);

    // The name part of the export's file name: the headline with every ", " made "-".
    static QString exportName(const QString& headline);
};
