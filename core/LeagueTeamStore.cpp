#include "core/LeagueTeamStore.h"

#include "core/Database.h"

namespace {

QString dbError(const QString& error)
{
    return QStringLiteral("Datenbankfehler: ") + error;
}

} // namespace

LeagueTeamStore::LeagueTeamStore(Database& db) : m_db(db) {}

Result<LeagueTeamStore::Stored> LeagueTeamStore::storeTeams(MannschaftObj& team, const QString& own)
{
    Result<Stored> result;
    const auto failed = [this, &result] {
        result.error = dbError(m_db.lastError());
        return result;
    };
    const auto standing = [&] { result.value.standing = storeStanding(team); };
    for (const QString& name : team.Alle) {
        const bool isOwn = name.compare(own, Qt::CaseInsensitive) == 0;
        Statement lookup = m_db.prepare(QStringLiteral(
            "SELECT * FROM tMannschaft WHERE Liga=? AND Mannschaft=? AND Saison=? AND `idSportsystem`=?"));
        bool found = false;
        if (lookup.isValid()) {
            lookup.bind(1, team.Liga).bind(2, name).bind(3, team.Saison).bind(4, team.idSportsystem);
            found = lookup.next();
        }
        if (m_db.hasError())
            return failed();
        if (!found) {
            Statement insert = m_db.prepare(
                QStringLiteral("INSERT INTO `tMannschaft` (`id`,`Liga`, `Mannschaft`, `Saison`, `lkMannschaft`, "
                               "`idSportsystem`) VALUES (NULL, ?, ?, ?, ?, ?)"));
            bool stored = false;
            if (insert.isValid()) {
                insert.bind(1, team.Liga)
                    .bind(2, name)
                    .bind(3, team.Saison)
                    .bind(4, isOwn ? team.lkMannschaft : QString())
                    .bind(5, team.idSportsystem);
                stored = insert.exec();
            }
            if (!stored)
                return failed();
            if (isOwn) {
                team.idMeineMannschaft = m_db.lastInsertId();
                standing();
            }
        } else if (isOwn) {
            team.idMeineMannschaft = lookup.integer("id");
            team.Bemerkung = lookup.text("Bemerkung");
            standing();
        }
    }
    return result;
}

Result<void> LeagueTeamStore::storeStanding(const MannschaftObj& team)
{
    auto failure = [this](int step) -> Result<void> {
        return Failed{dbError(m_db.lastError()) + QStringLiteral(" (DBUpdateMannschaft: ") + QString::number(step) +
                      u')'};
    };

    {
        Statement update = m_db.prepare(
            QStringLiteral("UPDATE `tMannschaft` SET `Platz`=?, `Punkte`=?, `SaisonIsFinished`=?, `SpieleGespielt`=?, "
                           "`SpieleGUV`=?, `Tore`= ?, `ToreDiff`=?, `lkMannschaft`=? WHERE `id`=?"));
        bool updated = false;
        if (update.isValid()) {
            update.bind(1, team.Platz)
                .bind(2, team.Punkte)
                .bind(3, qint64(team.SaisonIsFinished ? 1 : 0))
                .bind(4, team.SpieleGespielt)
                .bind(5, team.SpieleGUV)
                .bind(6, team.Tore)
                .bind(7, team.ToreDiff)
                .bind(8, team.lkMannschaft)
                .bind(9, team.idMeineMannschaft);
            updated = update.exec();
        }
        if (!updated)
            return failure(1);
    }
    {
        Statement test =
            m_db.prepare(QStringLiteral("SELECT * FROM `rMannschaftSpieltag` WHERE `idMannschaft`=? AND `Spieltag`=?"));
        bool recorded = false;
        if (test.isValid()) {
            test.bind(1, team.idMeineMannschaft).bind(2, team.Spieltag);
            recorded = test.next();
        }
        if (m_db.hasError())
            return failure(2);
        if (recorded)
            return {};
    }
    Statement insert = m_db.prepare(
        QStringLiteral("INSERT INTO `rMannschaftSpieltag` (`id`, `idMannschaft`, `Platz`, `Punkte`, `SpieleGespielt`, "
                       "`Spieltag`, `Tore`, `ToreDiff`) VALUES (NULL, ?, ?, ?, ?, ?, ?, ?)"));
    bool stored = false;
    if (insert.isValid()) {
        insert.bind(1, team.idMeineMannschaft)
            .bind(2, team.Platz)
            .bind(3, team.Punkte)
            .bind(4, team.SpieleGespielt)
            .bind(5, team.Spieltag)
            .bind(6, team.Tore)
            .bind(7, team.ToreDiff);
        stored = insert.exec();
    }
    return stored ? Result<void>() : failure(3);
}
