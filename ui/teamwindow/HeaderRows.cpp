#include "ui/teamwindow/HeaderRows.h"

std::optional<TeamHeading::Line> HeaderRows::heading(const MannschaftObj& team, Stage stage)
{
    switch (stage) {
    case Stage::Nothing:
        return std::nullopt;
    case Stage::OwnTeam:
    case Stage::Standing:
        // League and season come last; until then the record's stored ones are not this opening's.
        return TeamHeading::Line{team.MeineMannschaft, QString(), QString()};
    case Stage::Complete:
        break;
    }
    return TeamHeading::Line{team.MeineMannschaft, team.Saison, team.Liga};
}

std::optional<TableFigures> HeaderRows::table(const MannschaftObj& team, Stage stage)
{
    if (stage == Stage::Nothing || stage == Stage::OwnTeam)
        return std::nullopt;
    return TableFigures{team.SpieleGespielt, team.SpieleGUV, goalsCell(team), team.Punkte, team.Platz};
}

QString HeaderRows::goalsCell(const MannschaftObj& team)
{
    // The number the record stores, written the same way for every portal: SIS-Handball's table writes "+21",
    // the others write no difference at all.
    return team.Tore + QStringLiteral(" (") + QString::number(team.ToreDiff) + u')';
}
