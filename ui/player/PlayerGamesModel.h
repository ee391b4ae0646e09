#pragma once

#include "analysis/PlayerGames.h"
#include "ui/ItemRoles.h"

#include <QAbstractTableModel>
#include <QList>

// The player window's games list: one row per game of the season in game order, each cell written from the game's
// record and the player's entry for it, the result tinted by the game's outcome. Under ItemRoles::SortRole each cell
// gives its typed value (the date as a day number, goals as a number, names as text); under ItemRoles::LinkRole every
// cell of a row gives the address of the game's match report. The headings name each column's width under
// ItemRoles::WidthRole, so the list takes them from here (ListColumns).
class PlayerGamesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        Datum,
        Gegner,
        HeimAus,
        Ergebnis,
        Tore,
        SiebenMeter,
        ColumnCount
    };

    explicit PlayerGamesModel(QObject* parent = nullptr);

    void setRows(const QList<PlayerGameRow>& rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The colour of a result: won dark green, lost red, drawn black; none for a game without an outcome yet.
    static QVariant outcomeColour(PlayerGameRow::Outcome outcome);

private:
    static QString text(const PlayerGameRow& row, int column);
    QVariant sortValue(const PlayerGameRow& row, int column) const;

    QList<PlayerGameRow> m_rows;
};
