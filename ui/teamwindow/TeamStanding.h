#pragma once

#include "analysis/TeamFigures.h"
#include "ui/teamwindow/HeaderRow.h"

#include <optional>

// The team window's second header list: the own team's row of the league table, or no row before the standing is
// read.
class TeamStanding : public HeaderRow
{
    Q_OBJECT
public:
    enum Column
    {
        Spiele,        // "Spiele"
        GUV,           // "G/U/V"
        Tore,          // "Tore (Diff)"
        Punkte,        // "Punkte"
        Tabellenplatz, // "Tabellenplatz"
        ColumnCount
    };

    explicit TeamStanding(QObject* parent = nullptr);

    // The row, or none; a reset.
    void setFigures(const std::optional<TableFigures>& figures);
    // The figures shown; empty ones while there is no row.
    const TableFigures& figures() const;

protected:
    bool hasRow() const override { return m_figures.has_value(); }
    QString heading(int column) const override;
    QString cell(int column) const override;

private:
    std::optional<TableFigures> m_figures;
};
