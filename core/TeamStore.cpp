#include "core/TeamStore.h"

#include "core/Database.h"
#include "core/Transaction.h"

namespace {

QString deleteStep(int step)
{
    return QStringLiteral("Delete Mannschaft %1").arg(step);
}

} // namespace

TeamStore::TeamStore(Database& db) : m_db(db) {}

Result<QList<TeamStore::Row>> TeamStore::list(const QString& search) const
{
    QList<Row> rows;
    // The columns are joined without separators, so a search text may run from the end of one into the next. A
    // NULL column counts as empty; otherwise it would make the joined text NULL and hide the team from every search.
    const bool filtered = !search.isEmpty();
    const QString clause =
        filtered ? QStringLiteral("AND (ifnull(`Mannschaft`, '') || ifnull(`Liga`, '') || ifnull(`Saison`, '') || "
                                  "ifnull(`Platz`, '')) LIKE ?")
                 : QString();
    Statement query = m_db.prepare(QStringLiteral("SELECT * FROM `tMannschaft` WHERE `lkMannschaft` !='' ") + clause);
    if (filtered && query.isValid())
        query.bind(1, u'%' + search + u'%');
    while (query.isValid() && query.next()) {
        Row row;
        row.id = query.integer("id");
        row.Saison = query.text("Saison");
        row.Mannschaft = query.text("Mannschaft");
        row.Liga = query.text("Liga");
        row.SpieleGespielt = query.text("SpieleGespielt");
        row.Punkte = query.text("Punkte");
        row.Platz = query.text("Platz");
        rows.append(row);
    }
    if (m_db.hasError())
        return Failed{m_db.failure()};
    return {std::move(rows)};
}

Result<MannschaftPtr> TeamStore::load(qint64 id) const
{
    Statement query = m_db.prepare(QStringLiteral("SELECT * FROM `tMannschaft` WHERE `id`=?"));
    if (query.isValid())
        query.bind(1, id);
    const bool found = query.isValid() && query.next();
    if (m_db.hasError())
        return Failed{m_db.failure(QStringLiteral("GetMannschaftObj"))};
    if (!found)
        return Failed{QStringLiteral("Hoppla: Diese Mannschaft gibt es nicht mehr."), Failure::Missing};
    auto team = std::make_shared<MannschaftObj>();
    team->idMeineMannschaft = id;
    team->MeineMannschaft = query.text("Mannschaft");
    team->Liga = query.text("Liga");
    team->Saison = query.text("Saison");
    team->Platz = query.text("Platz");
    team->Punkte = query.text("Punkte");
    team->SpieleGespielt = query.text("SpieleGespielt");
    team->SpieleGUV = query.text("SpieleGUV");
    team->Tore = query.text("Tore");
    team->ToreDiff = query.integer("ToreDiff");
    team->SaisonIsFinished = query.boolean("SaisonIsFinished");
    team->lkMannschaft = query.text("lkMannschaft");
    team->idSportsystem = query.integer("idSportsystem");
    team->Bemerkung = query.text("Bemerkung");
    team->MeineMannschaftShort = query.text("MeineMannschaftShort");
    return {std::move(team)};
}

Result<bool> TeamStore::deleteTeam(qint64 id)
{
    // The transaction takes back every step done before a failing one.
    auto fail = [this](int step) -> Result<bool> { return Failed{m_db.failure(deleteStep(step))}; };

    // One transaction for all steps: a half-done delete would leave a listed team without its persons or a
    // league's teams without their registered team.
    Transaction transaction(m_db);
    if (const Result<void> begun = transaction.begin(); !begun.ok())
        return Failed{m_db.failure(deleteStep(1))};

    QString saison;
    QString liga;
    qint64 idSportsystem = 0;
    {
        Statement query = m_db.prepare(QStringLiteral("SELECT * FROM `tMannschaft` WHERE id=?"));
        if (query.isValid())
            query.bind(1, id);
        const bool found = query.isValid() && query.next();
        if (m_db.hasError())
            return fail(1);
        if (!found)
            return {false};
        saison = query.text("Saison");
        liga = query.text("Liga");
        idSportsystem = query.integer("idSportsystem");
    }

    auto byTeam = [&](const QString& sql) {
        Statement statement = m_db.prepare(sql);
        return statement.isValid() && statement.bind(1, id).exec() && !m_db.hasError();
    };
    if (!byTeam(QStringLiteral("DELETE FROM `rMannschaftSpieltag` WHERE `idMannschaft`=?")))
        return fail(2);
    if (!byTeam(QStringLiteral("DELETE FROM `rSpielMannschaft` WHERE `idMannschaft`=?")))
        return fail(3);
    if (!byTeam(QStringLiteral("DELETE FROM `tSpieler` WHERE `idMannschaft`=?")))
        return fail(4);
    if (!byTeam(QStringLiteral("DELETE FROM `rSpielerSpiel` WHERE `idMannschaft`=?")))
        return fail(5);
    if (!m_db.exec(QStringLiteral("DELETE from sqlite_sequence where name='rMannschaftSpieltag';"
                                  "DELETE from sqlite_sequence where name='rSpielMannschaft';"
                                  "DELETE from sqlite_sequence where name='tSpieler';"
                                  "DELETE from sqlite_sequence where name='rSpielerSpiel';")))
        return fail(6);
    if (!byTeam(QStringLiteral("UPDATE `tMannschaft` SET `lkMannschaft`=NULL WHERE `id`=?")))
        return fail(7);
    // The row was found above; a link that stayed would keep the team in the list with its rows deleted.
    if (m_db.changes() == 0)
        return Failed{Database::failureText(Database::rowGone(QStringLiteral("Die Mannschaft")), deleteStep(7)),
                      Failure::Missing};
    {
        // With its link gone, the team's own row goes together with the league's teams no registered team needs.
        Statement league = m_db.prepare(
            QStringLiteral("DELETE FROM `tMannschaft` WHERE (ifnull(`lkMannschaft`, '') = '' AND `Saison`=? AND "
                           "`Liga`=? AND `idSportsystem`=?) "));
        if (!league.isValid() || !league.bind(1, saison).bind(2, liga).bind(3, idSportsystem).exec() || m_db.hasError())
            return fail(8);
    }
    if (!m_db.exec(QStringLiteral("DELETE from sqlite_sequence where name='tMannschaft';")))
        return fail(9);
    if (const Result<void> committed = transaction.commit(); !committed.ok())
        return Failed{m_db.failure(deleteStep(9))};
    return {true};
}
