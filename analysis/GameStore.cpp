/*
 * Database steps for one team run as prepared statements on a shared connection, each scoped by
 * the team snapshot's ids. Every method checks m_db.hasError after stepping, so a failure becomes
 * a Failed result carrying a step-named text and no partial value. A game first gets its id from
 * DBLoadSpiel, or from DBSaveSpiel when it is not stored. Only then can DBUpdateSpiel link it and
 * DBSaveSpieler store its persons' lines, because both write game.id. The lines are later read
 * back by DBLoadSpieler and the link by DBLoadSpielMannschaft.
 */
#include "analysis/GameStore.h"

#include "analysis/SpielerDict.h"
#include "core/Database.h"
#include "core/MyFunctions.h"
#include "import/TextValue.h"

// Only references are held: db and team must outlive the store, and later changes to team show in
// every later statement.
GameStore::GameStore(Database& db, const MannschaftObj& team) : m_db(db), m_team(team) {}

Result<QList<SpielerDatensatz>> GameStore::DBLoadSpieler(qint64 idSpiel) const
{
    Statement query = m_db.prepare(QStringLiteral(
        "SELECT   `tSpieler`.*, `rSpielerSpiel`.`idSpiel`, `rSpielerSpiel`.`Disqualifikation`, "
        "`rSpielerSpiel`.`m7Gesamt`, `rSpielerSpiel`.`m7Verwandelt`, `rSpielerSpiel`.`Tore`, `rSpielerSpiel`.`Trikot`, "
        "`rSpielerSpiel`.`Verwarnung`, `rSpielerSpiel`.`ZweiMinuten`, `rSpielerSpiel`.`Strafen` FROM `tSpieler` "
        "INNER JOIN `rSpielerSpiel`  ON "
        "`tSpieler`.`id` = `rSpielerSpiel`.`idSpieler` WHERE `rSpielerSpiel`.`idSpiel` = ? AND "
        "`tSpieler`.`idMannschaft` = ?"));
    // Only lines of the team's own persons are returned, so the opponent's persons in the same
    // game stay out.
    query.bind(1, idSpiel).bind(2, m_team.idMeineMannschaft);
    Result<QList<SpielerDatensatz>> out;
    while (query.next()) {
        SpielerDatensatz r;
        r.id = query.text("id");
        r.Trikot = query.text("Trikot");
        r.Name = query.text("Name");
        r.Tore = query.text("Tore");
        // For example, 5 shots with 3 scored give "5/3".
        r.m7 = query.text("m7Gesamt") + u'/' + query.text("m7Verwandelt");
        r.Verwarnung = query.text("Verwarnung");
        r.ZweiMinuten = query.text("ZweiMinuten");
        r.Disqualifikation = query.text("Disqualifikation");
        r.Strafen = query.text("Strafen");
        out.value.append(r);
    }
    // Rows read before an error are dropped, so a failure never returns a partial list.
    if (m_db.hasError()) {
        out.value.clear();
        out.error = m_db.failure(QStringLiteral("DBLoadSpieler"));
    }
    return out;
}

Result<void> GameStore::DBSaveSpieler(SpielerObj& person, qint64 idSpiel, const SpielerDict& season)
{
    // Name holds the role letter first and the name from the third character: "S Name" gives role
    // "S" and name "Name".
    const QString name = person.Name.mid(2);
    const QString role = person.Name.left(1);

    // A stored line keeps its own person: were duplicate rows of one name ever made, taking the season record's id
    // instead would add a second line for this game to that row on every later run.
    if (person.id == 0) {
        if (const SpielerPtr record = season.value(person.Name))
            person.id = record->id;
    }
    // A person the team has had before keeps the row that holds what the user noted about him, whatever game he was
    // first met in: a season is read over many openings, and a game read late must not make him a second person.
    if (person.id == 0) {
        // With several matching rows the lowest id wins, so every run settles on the same row.
        Statement query =
            m_db.prepare(QStringLiteral("SELECT `id` FROM `tSpieler` WHERE `idMannschaft` = ? AND `Rolle` = ? AND "
                                        "PersonKey(`Name`) = PersonKey(?) ORDER BY `id` LIMIT 1"));
        query.bind(1, m_team.idMeineMannschaft).bind(2, role).bind(3, name);
        const bool stored = query.next();
        if (m_db.hasError())
            return Failed{m_db.failure(QStringLiteral("DBSaveSpieler: 1"))};
        if (stored)
            person.id = query.integer("id");
    }
    if (person.id == 0) {
        Statement insert = m_db.prepare(QStringLiteral("INSERT INTO `tSpieler` (`id`, `idMannschaft`, `Name`, `Rolle`, "
                                                       "`idSportsystem`) VALUES (NULL, ?, ?, ?, ?)"));
        insert.bind(1, m_team.idMeineMannschaft).bind(2, name).bind(3, role).bind(4, m_team.idSportsystem);
        if (!insert.exec())
            return Failed{m_db.failure(QStringLiteral("DBSaveSpieler: 1"))};
        // The new row's id is taken right after its insert, before another statement on the
        // connection can move lastInsertId.
        person.id = m_db.lastInsertId();
    }
    // A person without a row (its row could not be made earlier in this run) gets no lines: they would belong to
    // nobody.
    if (person.id == 0)
        return {};

    {
        Statement query =
            m_db.prepare(QStringLiteral("SELECT * FROM `rSpielerSpiel` WHERE `idSpieler`=? AND `idSpiel`=?"));
        query.bind(1, person.id).bind(2, idSpiel);
        // An existing line for this person and game is left as it is: reading a game again neither
        // duplicates nor updates its figures.
        const bool exists = query.next();
        if (m_db.hasError())
            return Failed{m_db.failure(QStringLiteral("DBSaveSpieler: 2"))};
        if (exists)
            return {};
    }

    Statement insert = m_db.prepare(QStringLiteral(
        "INSERT INTO rSpielerSpiel (`id`, `idSpieler`, `idSpiel`, `Disqualifikation`, `m7Gesamt`, `m7Verwandelt`, "
        "`Rolle`, `Tore`, `Trikot`, `Verwarnung`, `ZweiMinuten`, `idMannschaft`, `Strafen`) VALUES (NULL, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?)"));
    // The role stored on the line is the same letter as on the person row, taken from the name's
    // first character.
    insert.bind(1, person.id)
        .bind(2, idSpiel)
        .bind(3, person.Disqualifikation)
        .bind(4, person.m7Gesamt)
        .bind(5, QString::number(person.m7Verwandelt))
        .bind(6, role)
        .bind(7, person.Tore)
        .bind(8, TextValue::valueOf(person.Trikot.trimmed()))
        .bind(9, person.Verwarnung)
        .bind(10, person.ZweiMinuten)
        .bind(11, m_team.idMeineMannschaft)
        .bind(12, person.Strafen);
    if (!insert.exec())
        return Failed{m_db.failure(QStringLiteral("DBSaveSpieler: 3"))};
    return {};
}

Result<void> GameStore::DBLoadSpiel(SpielObj& game) const
{
    // A key names a game of its portal only: the same number on another portal is another game.
    Statement query = m_db.prepare(QStringLiteral(
        "SELECT * FROM `tSpiel` WHERE (`tSpiel`.`lkLiveticker` = ?) AND (`tSpiel`.`idSportsystem` = ?)"));
    // The portal's id is part of the match, so equal keys from two portals never meet.
    query.bind(1, game.lkLiveticker).bind(2, m_team.idSportsystem);
    const bool found = query.next();
    if (m_db.hasError())
        return Failed{m_db.failure(QStringLiteral("DBGetSpieldaten"))};
    // Without a row, game keeps every field, id included, and no error is set.
    if (!found)
        return {};
    game.id = query.integer("id");
    game.Datum = MyFunctions::TransformDate(query.text("Datum"));
    game.Ergebnis = query.text("Ergebnis");
    game.ErgebnisHZ = query.text("ErgebnisHZ");
    game.Uhrzeit = query.text("Uhrzeit");
    game.MannschaftHeim = query.text("Heimmannschaft");
    game.MannschaftGast = query.text("Gastmannschaft");
    return {};
}

Result<void> GameStore::DBSaveSpiel(SpielObj& game)
{
    Statement insert = m_db.prepare(QStringLiteral(
        "INSERT INTO tSpiel (`id`, `Heimmannschaft`, `Gastmannschaft`, `Datum`, `Ergebnis`, `ErgebnisHZ`, "
        "`lkLiveticker`, `Liga`, `Saison`, `idSportsystem`, `Uhrzeit`) VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    insert.bind(1, game.MannschaftHeim)
        .bind(2, game.MannschaftGast)
        .bind(3, MyFunctions::TransformDate(game.Datum))
        .bind(4, game.Ergebnis)
        .bind(5, game.ErgebnisHZ)
        .bind(6, game.lkLiveticker)
        .bind(7, m_team.Liga)
        .bind(8, m_team.Saison)
        .bind(9, m_team.idSportsystem);
    // A missing time is stored as NULL rather than empty text.
    if (game.Uhrzeit.isEmpty())
        insert.bindNull(10);
    else
        insert.bind(10, game.Uhrzeit);
    if (!insert.exec())
        return Failed{m_db.failure(QStringLiteral("DBSaveSpiel"))};
    // Callers need this id before DBUpdateSpiel or DBSaveSpieler, which both write it.
    game.id = m_db.lastInsertId();
    return {};
}

Result<void> GameStore::DBUpdateSpiel(const SpielObj& game)
{
    {
        Statement query =
            m_db.prepare(QStringLiteral("SELECT * FROM `rSpielMannschaft` WHERE `idSpiel`=? AND `idMannschaft`=?"));
        query.bind(1, game.id).bind(2, m_team.idMeineMannschaft);
        const bool exists = query.next();
        if (m_db.hasError())
            return Failed{m_db.failure(QStringLiteral("DBUpdateSpiel: 1"))};
        // An existing link is kept, so the side and AnzSpieler first stored for the team stay as
        // they were.
        if (exists)
            return {};
    }
    // The 0/1 coding is the one DBLoadSpielMannschaft reads back.
    const qint64 heimAus = game.isHomeGame() ? 0 : 1;
    Statement insert = m_db.prepare(QStringLiteral("INSERT INTO `rSpielMannschaft` (`id`, `idMannschaft`, `idSpiel`, "
                                                   "`anzSpieler`, `HeimAus`) VALUES (NULL, ?, ?, ?, ?)"));
    insert.bind(1, m_team.idMeineMannschaft).bind(2, game.id).bind(3, game.AnzSpieler).bind(4, heimAus);
    if (!insert.exec())
        return Failed{m_db.failure(QStringLiteral("DBUpdateSpiel: 2"))};
    return {};
}

Result<GameStore::Link> GameStore::DBLoadSpielMannschaft(qint64 idSpiel) const
{
    Statement query = m_db.prepare(QStringLiteral(
        "SELECT `rSpielMannschaft`.`idMannschaft`, `rSpielMannschaft`.`idSpiel`, `rSpielMannschaft`.`HeimAus` FROM "
        "`rSpielMannschaft` WHERE ( `rSpielMannschaft`.`idMannschaft` = ? ) AND ( `rSpielMannschaft`.`idSpiel` = ? )"));
    query.bind(1, m_team.idMeineMannschaft).bind(2, idSpiel);
    Result<Link> out;
    // linked only says a row exists; HeimAus stays empty unless the row holds 0 or 1.
    out.value.linked = query.next();
    if (out.value.linked) {
        // DBUpdateSpiel stores 0 for a home game and 1 for an away game; anything else says nothing.
        const QString side = query.text("HeimAus");
        if (side == QStringLiteral("0") || side == QStringLiteral("1"))
            out.value.HeimAus = SpielObj::heimAusOf(side == QStringLiteral("0"));
    }
    // On an error the default Link is returned, so linked reads false.
    if (m_db.hasError()) {
        out.value = Link();
        out.error = m_db.failure(QStringLiteral("DBLoadSpielMannschaft"));
    }
    return out;
}

Result<QStringList> GameStore::DBLoadSpielAlle() const
{
    Statement query = m_db.prepare(QStringLiteral(
        "SELECT   `tSpiel`.`lkLiveticker`, `rSpielMannschaft`.`idMannschaft`, `tSpiel`.`id` FROM     `tSpiel` INNER "
        "JOIN `rSpielMannschaft`  ON `tSpiel`.`id` = `rSpielMannschaft`.`idSpiel`  WHERE    ( "
        "`rSpielMannschaft`.`idMannschaft` = ? ) ORDER BY `tSpiel`.`id`"));
    query.bind(1, m_team.idMeineMannschaft);
    Result<QStringList> out;
    while (query.next()) {
        // A key stored twice is still one game: it is analysed and counted once.
        const QString key = query.text("lkLiveticker");
        // With ORDER BY id, each key keeps the place of its lowest-id row.
        if (!out.value.contains(key))
            out.value.append(key);
    }
    if (m_db.hasError()) {
        out.value.clear();
        out.error = m_db.failure(QStringLiteral("DBLoadSpielAlle"));
    }
    return out;
}
