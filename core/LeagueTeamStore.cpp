#include "core/LeagueTeamStore.h"

#include "core/Database.h"
#include "core/Transaction.h"

#include <optional>

LeagueTeamStore::LeagueTeamStore(Database& db) : m_db(db) {}

bool LeagueTeamStore::sameTeam(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

Result<LeagueTeamStore::Stored> LeagueTeamStore::storeTeams(MannschaftObj& team, const QString& own)
{
    const auto failed = [](const QString& error) -> Result<Stored> { return Failed{error, Failure::NotStored}; };
    // One transaction for the league's rows: a registration that fails half-way (a full disk) would otherwise leave
    // the teams before the failure stored, the own one among them as a listed team that nothing was read for.
    Transaction transaction(m_db);
    if (const Result<void> begun = transaction.begin(); !begun.ok())
        return failed(begun.error);
    qint64 ownId = 0;
    std::optional<QString> ownNote; // the note of an own row stored before
    for (const QString& name : team.Alle) {
        const bool isOwn = sameTeam(name, own);
        // The league's rows, and among them the one of this name by the same rule that finds the own team: a page
        // that writes a name in other letter case than the stored row meets that row, not a second one.
        Statement lookup = m_db.prepare(
            QStringLiteral("SELECT * FROM tMannschaft WHERE Liga=? AND Saison=? AND `idSportsystem`=? ORDER BY `id`"));
        bool found = false;
        if (lookup.isValid()) {
            lookup.bind(1, team.Liga).bind(2, team.Saison).bind(3, team.idSportsystem);
            while (!found && lookup.next())
                found = sameTeam(lookup.text("Mannschaft"), name);
        }
        if (m_db.hasError())
            return failed(m_db.failure());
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
                return failed(m_db.failure());
            if (isOwn)
                ownId = m_db.lastInsertId();
        } else if (isOwn) {
            ownId = lookup.integer("id");
            ownNote = lookup.text("Bemerkung");
        }
    }
    if (const Result<void> committed = transaction.commit(); !committed.ok())
        return failed(committed.error);
    Result<Stored> result;
    if (ownId == 0)
        return result;
    team.idMeineMannschaft = ownId;
    if (ownNote)
        team.Bemerkung = *ownNote;
    // The standing goes in once the rows are stored, on its own: its failure is said, and the rows stay.
    result.value.standing = storeStanding(team);
    return result;
}

Result<void> LeagueTeamStore::storeStanding(const MannschaftObj& team)
{
    // The team's row and its matchday row go in together, like every other write: a step that failed after the
    // team's row took the new place and points would leave the file with a standing whose matchday is missing.
    Transaction transaction(m_db);
    if (const Result<void> begun = transaction.begin(); !begun.ok())
        return begun;
    if (const Result<void> written = writeStanding(team); !written.ok())
        return written; // the transaction takes back what the steps before the failure wrote
    return transaction.commit();
}

Result<void> LeagueTeamStore::writeStanding(const MannschaftObj& team)
{
    auto failure = [this](int step) -> Result<void> {
        return Failed{m_db.failure(QStringLiteral("DBUpdateMannschaft: ") + QString::number(step))};
    };

    {
        Statement update = m_db.prepare(
            QStringLiteral("UPDATE `tMannschaft` SET `Platz`=?, `Punkte`=?, `SaisonIsFinished`=?, `SpieleGespielt`=?, "
                           "`SpieleGUV`=?, `Tore`= ?, `ToreDiff`=?, `lkMannschaft`=?, `MeineMannschaftShort`=? "
                           "WHERE `id`=?"));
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
                .bind(9, team.MeineMannschaftShort)
                .bind(10, team.idMeineMannschaft);
            updated = update.exec();
        }
        if (!updated)
            return failure(1);
        // A team whose row is gone takes no standing: its matchday row would belong to nobody.
        if (m_db.changes() == 0)
            return Failed{Database::failureText(Database::rowGone(QStringLiteral("Die Mannschaft")),
                                                QStringLiteral("DBUpdateMannschaft: 1")),
                          Failure::Missing};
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
