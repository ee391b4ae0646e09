#include "analysis/PlayerGames.h"

QList<PlayerGameRow> PlayerGames(const QList<SpielPtr>& games, const QString& log)
{
    QList<PlayerGameRow> rows;
    rows.reserve(games.size());
    for (const SpielPtr& game : games) {
        PlayerGameRow row;
        const SpielObj empty;
        const SpielObj& g = game ? *game : empty;
        row.cells = {g.Datum,
                     g.Gegner,
                     g.HeimAus == QStringLiteral("Heimspiel") ? QStringLiteral("Heim") : QStringLiteral("Aus"),
                     g.Ergebnis + QStringLiteral(" (") + g.ErgebnisHZ + u')',
                     QString(),
                     QString()};
        row.lkLiveticker = g.lkLiveticker;
        if (g.SpielGewonnen == 1)
            row.outcome = PlayerGameRow::Outcome::Won;
        else if (g.SpielVerloren == 1)
            row.outcome = PlayerGameRow::Outcome::Lost;
        else if (g.SpielUnentschieden == 1)
            row.outcome = PlayerGameRow::Outcome::Drawn;
        rows.append(row);
    }
    // The entry's own game index chooses the row. Looking the row up by the game's date instead would put the goals
    // of the second of two games on one day into the first one's row whenever the player missed the first.
    for (const QString& entry : log.split(u'|', Qt::SkipEmptyParts)) {
        const QStringList fields = entry.split(u'-');
        if (fields.size() < 3)
            continue;
        bool ok = false;
        const qsizetype index = fields.at(0).trimmed().toLongLong(&ok);
        if (!ok || index < 0 || index >= rows.size())
            continue;
        rows[index].cells[4] = fields.at(1);
        rows[index].cells[5] = fields.at(2);
    }
    return rows;
}
