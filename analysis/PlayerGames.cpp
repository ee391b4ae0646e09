#include "analysis/PlayerGames.h"

PlayerGameRow::Outcome PlayerGameRow::outcome() const
{
    if (game->SpielGewonnen == 1)
        return Outcome::Won;
    if (game->SpielVerloren == 1)
        return Outcome::Lost;
    if (game->SpielUnentschieden == 1)
        return Outcome::Drawn;
    return Outcome::None;
}

QList<PlayerGameRow> PlayerGames(const QList<SpielPtr>& games, const QString& log)
{
    QList<PlayerGameRow> rows;
    rows.reserve(games.size());
    for (const SpielPtr& game : games)
        rows.append({game ? game : std::make_shared<SpielObj>(), QString(), QString()});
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
        rows[index].goals = fields.at(1);
        rows[index].sevens = fields.at(2);
    }
    return rows;
}
