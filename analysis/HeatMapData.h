#pragma once

#include "analysis/HeatMapTable.h"
#include "core/Result.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Database;

// The figures of the heat map: per main position the team's average field goals per game, with the 7-metre averages
// (the position map), or per player of one main position (the players map), for a selection of games. The heat-map
// window owns one and shows what it computes; the window's selection (the chosen item and the typed count or list),
// the team window's games and the players' main positions as their season records hold them come in as arguments,
// the messages go out as texts with the map, so it runs without a window.
class HeatMapData
{
public:
    // The items of the game selection, as the window's popup menu shows them.
    static const QString kAlleSpiele;
    static const QString kDieLetzten;
    static const QString kDieErsten;
    static const QString kAuswahl;
    // The key of the players without a main position, and the 7-metre keys of the position map.
    static const QString kUnbekannt;
    static const QString kM7Gesamt;
    static const QString kM7Verwandelt;

    struct Selection
    {
        QString item;            // one of the four items
        QString text;            // the typed count or list of game numbers
        QList<qint64> arrSpiele; // the stored ids of the team window's games, in the order of its game list
        // The main position of each player (by tSpieler id) as his season record holds it, which every window
        // shows; a player not in it counts with the one his row holds.
        QHash<qint64, QString> mainPositions;
    };

    // One row of a goal statement.
    struct GoalRow
    {
        QString posHaupt;
        qint64 anzTore = 0;
        QString Name;
        qint64 id = 0;
    };

    HeatMapData(Database& db, qint64 idMannschaft);

    // A count or list choice whose field is still empty has nothing to compute; the map stays as it was.
    static bool waitsForText(const Selection& selection);

    // What computing a map comes to: the map, none while the selection waits for its text, and the messages for the
    // user in the order they arose.
    struct Map
    {
        std::optional<HeatMapTable> table;
        QStringList messages;
    };

    // The position map (empty code) or the players map of a position (its code, or "Unbekannt"), with `pos` set to
    // the code.
    Map GetPosTore(const QString& code, const Selection& selection);

    // The builders of the three kinds of selection, each with the message of its failure; a map made in part (the
    // 7-metre figures missing) comes with it. GetToreSpieleAlle gives none when its goal statement fails.
    Result<std::optional<HeatMapTable>> GetToreSpieleAlle(const QString& code, const Selection& selection);
    Result<HeatMapTable> GetToreSpieleEingrenzung(const QString& code, const Selection& selection);
    Result<HeatMapTable> GetToreSpieleAuswahl(const QString& code, const Selection& selection);
    // Goal rows to a map: summed per position (empty code) or per player of the code (with his id), then averaged
    // over `games`; the positions, and the players of a position, in the order of the rows.
    static HeatMapTable GetFeldTore(const QList<GoalRow>& rows, const QString& code, qint64 games);
    // The rows with each player's main position as `mainPositions` holds it (where it holds his), in the order of
    // their positions (those without one first), each position's rows in the order they came.
    static QList<GoalRow> byMainPosition(QList<GoalRow> rows, const QHash<qint64, QString>& mainPositions);

    // The games a count choice takes: the first or last n of the team window's list, each once.
    static QList<qint64> countedGames(const Selection& selection);
    // An average per game, rounded to the nearest whole number (halves away from zero).
    static qint64 average(double sum, qint64 games);

private:
    // Goal statement, GetFeldTore and, for the position map, the 7-metre statement over `games`; `builder` names the
    // caller in the failure's message. None when the goal statement failed; the map without its 7-metre figures when
    // their statement failed.
    Result<std::optional<HeatMapTable>> compute(const QString& code, const QList<qint64>& games,
                                                const QHash<qint64, QString>& mainPositions, const QString& builder,
                                                bool byGoals);

    Database& m_db;
    qint64 m_idMannschaft;
};
