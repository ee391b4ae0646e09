/*
 * Builds season records for players and officials, runs them through the team window's list
 * models, and reads the models' cells and the data file's rows back as plain text for comparison.
 * shown() feeds an AnalysisResults into a TeamResults model of a throwaway team and reads both its
 * lists. The stored helpers query tSpieler, rSpielerSpiel and tSpiel directly.
 */
#include "support/SeasonRows.h"

#include "core/Database.h"
#include "core/MannschaftObj.h"
#include "core/PersonKey.h"
#include "ui/teamwindow/TeamResults.h"
#include "ui/teamwindow/TeamStatistics.h"

namespace {

// Sets only id, key, role and a game count of one; every other field keeps the default SpielerObj
// gives it.
SpielerPtr person(qint64 id, const QString& key, const QString& role)
{
    auto record = std::make_shared<SpielerObj>();
    record->id = id;
    record->Name = key;
    record->Rolle = role;
    record->AnzSpiele = 1;
    return record;
}

} // namespace

namespace SeasonRows {

QList<QStringList> rows(const QAbstractItemModel& model)
{
    QList<QStringList> out;
    // Cells are read under data()'s default display role, so a cell without a value gives an empty
    // string.
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells.append(model.index(row, column).data().toString());
        out.append(cells);
    }
    return out;
}

QStringList headings(const QAbstractItemModel& model, int role)
{
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column)
        texts.append(model.headerData(column, Qt::Horizontal, role).toString());
    return texts;
}

SpielerPtr player(qint64 id, const QString& name)
{
    return person(id, QStringLiteral("S|") + name, QStringLiteral("Spieler"));
}

SpielerPtr official(qint64 id, const QString& name)
{
    return person(id, QStringLiteral("O|") + name, QStringLiteral("Offizieller"));
}

AnalysisResults of(const QList<SpielerPtr>& people)
{
    AnalysisResults results;
    for (const SpielerPtr& record : people)
        results.dSpieler.insert(record->Name, record);
    return results;
}

Shown shown(const AnalysisResults& results, Portal portal)
{
    // Only the team's portal id is set on it.
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = idOf(portal);
    TeamResults model(team);
    model.setResults(results);
    Shown out;
    out.players = rows(model);
    // Tags follow the model's rows, so tags[i] is the id of the record shown in players[i].
    for (int row = 0; row < model.rowCount(); ++row)
        out.tags.append(model.record(row)->id);
    out.officials = rows(*model.officials());
    return out;
}

QList<QStringList> statistics(const SeasonStatistics& figures)
{
    TeamStatistics table;
    table.setFigures(figures);
    QList<QStringList> out = rows(table);
    // Removing the cell at the Seite column from each row leaves only the figure cells. The index
    // comes from the model's own constant.
    for (QStringList& row : out)
        row.removeAt(TeamStatistics::Seite);
    return out;
}

SpielerPtr recordNamed(const TeamResults& results, const QString& name)
{
    // The first row whose Spieler cell equals `name` wins; a null pointer when none does.
    for (int row = 0; row < results.rowCount(); ++row) {
        if (results.cell(row, TeamResults::Spieler) == name)
            return results.record(row);
    }
    return {};
}

QStringList storedLines(Database& db, qint64 team)
{
    Statement query = db.prepare(QStringLiteral(
        "SELECT `tSpieler`.`Rolle`, `tSpieler`.`Name`, `tSpiel`.`lkLiveticker`, `l`.`Trikot`, `l`.`Tore`, "
        "`l`.`m7Gesamt`, `l`.`m7Verwandelt`, `l`.`Verwarnung`, `l`.`ZweiMinuten`, `l`.`Disqualifikation`, "
        "`l`.`Strafen` FROM `rSpielerSpiel` `l` JOIN `tSpieler` ON `tSpieler`.`id` = `l`.`idSpieler` JOIN `tSpiel` "
        "ON `tSpiel`.`id` = `l`.`idSpiel` WHERE `tSpieler`.`idMannschaft` = ?"));
    query.bind(1, team);
    QStringList lines;
    while (query.next()) {
        // The stored name goes through PersonKey::of, so lines compare by that key rather than by
        // the stored text.
        QStringList cells{query.text(0), PersonKey::of(query.text(1))};
        // Columns 2 to 10 are game key, jersey and the seven figures, in the SELECT's order; 11 is
        // the column count.
        for (int i = 2; i < 11; ++i)
            cells.append(query.text(i));
        lines.append(cells.join(QStringLiteral(" | ")));
    }
    // Sorting makes the list independent of the row order the query returns, which has no ORDER
    // BY.
    lines.sort();
    return lines;
}

qint64 storedPersons(Database& db, qint64 team)
{
    Statement query = db.prepare(QStringLiteral("SELECT COUNT(*) FROM `tSpieler` WHERE `idMannschaft` = ?"));
    query.bind(1, team);
    // -1 when the query yields no row.
    return query.next() ? query.integer(0) : -1;
}

QVariant storedPlayerColumn(Database& db, const QString& column, const QString& name)
{
    // `column` is pasted into the SQL text, since a column name cannot be bound; only the name is
    // a parameter, and the row must have role 'S'.
    Statement query = db.prepare(QStringLiteral("SELECT `") + column +
                                 QStringLiteral("` FROM `tSpieler` WHERE `Name`=? AND `Rolle`='S'"));
    query.bind(1, name);
    // No matching row and a NULL cell both give an invalid QVariant; any other value comes back as
    // text, so numbers compare as strings.
    if (!query.next() || query.isNull(0))
        return QVariant();
    return query.text(0);
}

} // namespace SeasonRows
