#pragma once

#include "analysis/HeatMapTable.h"
#include "core/SpielerObj.h"

#include <QAbstractTableModel>

#include <memory>

class TeamResults;

// The players of one main position as the heat map's players sheet lists them: a row per player of the players map,
// in its order, each drawn from the player's record in the team's results, found by his id: his photo and two lines
// of text. A player the results do not hold has an empty row. It follows the results, so an edit of a jersey or a
// photo in the player window shows here at once.
class HeatMapPlayers : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        Foto,    // the photo, under Qt::DecorationRole
        Spieler, // "[jersey] name" and "Ø goals Tore", one line each
        ColumnCount
    };

    explicit HeatMapPlayers(TeamResults& results, QObject* parent = nullptr);

    // The players map shown; none for no rows. A reset.
    void setPlayers(std::shared_ptr<const HeatMapTable> players);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // Under ItemRoles::IdRole the player's tSpieler id (0 for a player the results do not hold); the photo under
    // Qt::DecorationRole of `Foto`; the two lines, joined by a line break, under Qt::DisplayRole of `Spieler`.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    // The record of the player in `row`, or none.
    SpielerPtr record(int row) const;

    TeamResults& m_results;
    std::shared_ptr<const HeatMapTable> m_players;
};
