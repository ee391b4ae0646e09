#pragma once

#include "analysis/TeamFigures.h"
#include "core/MannschaftObj.h"
#include "import/TeamPageImport.h"

#include <QString>
#include <QStringList>

// The one row of each header list of the team window, built from the team record and how far this opening's import
// got: a cell shows a value only once the import has reached it, since the record of a stored team still holds its
// stored values while the pages are read. An empty list means no row.
class HeaderRows
{
public:
    using Stage = TeamPageImport::HeaderStage;

    // "Mannschaft", "Saison", "Liga".
    static QStringList header1(const MannschaftObj& team, Stage stage);
    // "Spiele", "G/U/V", "Tore (Diff)", "Punkte", "Tabellenplatz": the cells of `table`, or no row before the
    // standing is read.
    static QStringList header2(const MannschaftObj& team, Stage stage);
    // The league table's figures as the second header list shows them; empty ones before the standing is read.
    static TableFigures table(const MannschaftObj& team, Stage stage);
    // The goals with the difference as a plain integer: "439:418 (21)", "488:512 (-24)".
    static QString goalsCell(const MannschaftObj& team);
};
