#pragma once

#include "analysis/TeamFigures.h"
#include "ui/ItemRoles.h"

#include <QAbstractTableModel>

// The team window's statistics table: a row for the home games, the away games and all games, each with its name
// and the run's figures of that side, empty until a run has ended. The name column is 65 pixels wide, the figures
// share the rest (ItemRoles::WidthRole).
class TeamStatistics : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Row
    {
        Heim,      // "Heim"
        Auswaerts, // "Auswärts"
        Gesamt,    // "Gesamt"
        RowCount
    };
    enum Column
    {
        Seite,    // " ": the row's name
        Spieler,  // "Ø Spieler"
        Tore,     // "Ø Tore"
        Gewonnen, // "Gewonnen"
        ColumnCount
    };

    explicit TeamStatistics(QObject* parent = nullptr);

    // The run's figures; the figure cells change.
    void setFigures(const SeasonStatistics& figures);
    const SeasonStatistics& figures() const { return m_figures; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The headings, and under ItemRoles::WidthRole the widths.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    SeasonStatistics m_figures;
};
