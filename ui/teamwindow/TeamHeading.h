#pragma once

#include "ui/teamwindow/HeaderRow.h"

#include <QString>

#include <optional>

// The team window's first header list: the own team's name, the season and the league, in one row, or no row before
// the own team is known. The name is drawn as the link to the team's page.
class TeamHeading : public HeaderRow
{
    Q_OBJECT
public:
    enum Column
    {
        Mannschaft, // "Mannschaft": the own team's name
        Saison,     // "Saison"
        Liga,       // "Liga"
        ColumnCount
    };

    // What the row shows.
    struct Line
    {
        QString team;
        QString season;
        QString league;
    };

    explicit TeamHeading(QObject* parent = nullptr);

    // The row, or none; a reset.
    void setLine(const std::optional<Line>& line);

protected:
    bool hasRow() const override { return m_line.has_value(); }
    QString heading(int column) const override;
    QString cell(int column) const override;

private:
    std::optional<Line> m_line;
};
