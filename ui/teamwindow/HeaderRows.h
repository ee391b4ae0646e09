#pragma once

#include "analysis/TeamFigures.h"
#include "core/MannschaftObj.h"
#include "import/TeamPageImport.h"
#include "ui/teamwindow/TeamHeading.h"

#include <QString>

#include <optional>

// The one row of each header list of the team window, built from the team record and how far this opening's import
// got: a cell shows a value only once the import has reached it, since the record of a stored team still holds its
// stored values while the pages are read. No value means no row.
class HeaderRows
{
public:
    using Stage = TeamPageImport::HeaderStage;

    // The own team, the season and the league; the own team alone until the league and season are read.
    static std::optional<TeamHeading::Line> heading(const MannschaftObj& team, Stage stage);
    // The league table's figures, once the standing is read.
    static std::optional<TableFigures> table(const MannschaftObj& team, Stage stage);
    // The goals with the difference as a plain integer: "439:418 (21)", "488:512 (-24)".
    static QString goalsCell(const MannschaftObj& team);
};
