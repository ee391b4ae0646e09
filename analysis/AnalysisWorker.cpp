#include "analysis/AnalysisWorker.h"

#include "analysis/GameKeys.h"
#include "analysis/GameOutcome.h"
#include "core/Database.h"
#include "core/MyFunctions.h"
#include "core/Transaction.h"
#include "import/RuleParser.h"
#include "import/TextValue.h"

#include <utility>

namespace {

const QString kHeimspiel = QStringLiteral("Heimspiel");

QString dbError(Database& db)
{
    return db.lastError();
}

// A copy of the results whose season records are copies too: merging a game's persons changes the records in place,
// and a game that is taken back must leave them as they were.
AnalysisResults keptResults(const AnalysisResults& results)
{
    AnalysisResults copy = results;
    copy.dSpieler.clear();
    const QList<SpielerPtr>& persons = results.dSpieler.values();
    for (qsizetype i = 0; i < persons.size(); ++i)
        copy.dSpieler.insert(results.dSpieler.keys().at(i),
                             persons.at(i) ? std::make_shared<SpielerObj>(*persons.at(i)) : SpielerPtr());
    return copy;
}

} // namespace

AnalysisWorker::AnalysisWorker(AnalysisSnapshot snapshot, Database& db, Progress& progress, Http::CancelFlag cancel)
    : m_snapshot(std::move(snapshot)), m_team(std::make_shared<MannschaftObj>(m_snapshot.team)), m_db(db),
      m_progress(progress), m_cancel(std::move(cancel)), m_pages(m_snapshot.team)
{
    m_pages.setCancelFlag(m_cancel);
    m_reader = std::make_unique<ReportReader>(
        m_pages, m_db, m_team,
        [this](const SpielerPtr& person, const QStringList& cells, const SpielPtr& game, qint64 gameIndex) {
            CheckSpieler(person, cells, game, gameIndex, false);
        });
    for (ReportKind kind :
         {ReportKind::SpielTeams, ReportKind::SpielErgebnis, ReportKind::SpielerHeim, ReportKind::SpielerGast})
        m_reader->setRules(kind, m_snapshot.reportRules[size_t(kind)]);
}

AnalysisWorker::~AnalysisWorker() = default;

AnalysisResults AnalysisWorker::takeResults()
{
    AnalysisResults out = std::move(m_results);
    out.ErrorMsg = m_pages.ErrorMsg;
    out.cancelled = cancelled();
    m_results = AnalysisResults();
    return out;
}

bool AnalysisWorker::cancelled() const
{
    return m_cancel && m_cancel->load();
}

void AnalysisWorker::fail(const QString& text)
{
    m_pages.ErrorMsg = text;
    m_progress.isFinished = true;
}

bool AnalysisWorker::stop()
{
    if (m_reader->isFinished)
        m_progress.isFinished = true;
    return m_progress.isFinished.load() || cancelled();
}

void AnalysisWorker::thAnalyse_Run()
{
    Spielanalyse();
}

void AnalysisWorker::Spielanalyse()
{
    m_progress.isFinished = false;
    m_reader->isFinished = false;
    m_results = AnalysisResults();
    m_pages.ErrorMsg.clear();

    const bool online = m_snapshot.isConnected ? m_snapshot.isConnected() : MyFunctions::IsConnected();
    QStringList keys;
    if (!cancelled()) {
        if (online) {
            const QString raw =
                RuleParser::trimmed(m_pages.rpParse(m_snapshot.rulesLinkLiveticker, m_snapshot.LinkMannschaftsseite));
            keys = GameKeys::fromRawData(raw);
        } else {
            keys = DBLoadSpielAlle();
        }
    }
    if (!keys.isEmpty())
        m_progress.SpielGesamt = keys.size();

    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (stop())
            break;
        m_progress.SpielNr = i + 1;
        analyseGame(keys.at(i));
    }
    m_progress.isFinished = true;
}

void AnalysisWorker::analyseGame(const QString& key)
{
    const qint64 portal = m_team->idSportsystem;
    const QString address = GameKeys::reportAddress(portal, key, m_snapshot.nuligaUrlPref);
    // The index the game gets in arrSpiele; a game that is skipped takes none.
    const qint64 gameIndex = m_results.arrSpiele.size();

    auto game = std::make_shared<SpielObj>();
    game->lkLiveticker = key;
    game = DBLoadSpiel(game);
    if (stop())
        return;

    // The report is fetched once, when first needed, and every kind is read from that one text.
    QString page;
    bool fetched = false;
    const auto report = [&]() -> const QString& {
        if (!fetched) {
            page = m_reader->FetchReport(address);
            fetched = true;
        }
        return page;
    };

    bool linked = false;
    if (game->id < 1) {
        const QStringList lines = m_reader->ParsePage(ReportKind::SpielErgebnis, report(), address);
        if (stop())
            return;
        const auto line = [&lines](qsizetype i) { return i < lines.size() ? lines.at(i) : QString(); };
        game->Datum = line(1).remove(QStringLiteral("Datum: "));
        game->ErgebnisHZ = line(2).remove(QStringLiteral("Halbzeit: ")).remove(u' ');
        game->Ergebnis = line(0).remove(QStringLiteral("Ergebnis: ")).remove(u' ');
    } else {
        linked = DBLoadSpielMannschaft(game->id);
        if (stop())
            return;
    }

    // A game without a proper score (not played yet, a damaged report or row) cannot be counted: it is neither
    // stored nor linked nor shown, and the run goes on.
    const GameOutcome::Score score = GameOutcome::readScore(game->Ergebnis);
    if (!score.ok)
        return;

    if (!linked) {
        const QStringList teams = m_reader->ParsePage(ReportKind::SpielTeams, report(), address);
        if (stop())
            return;
        if (teams.size() >= 2) {
            game->MannschaftHeim = teams.at(0);
            game->MannschaftGast = teams.at(1);
        }
    }

    const bool home = GameOutcome::isHomeGame(m_team->MeineMannschaft, m_team->MeineMannschaftShort,
                                              game->MannschaftHeim, game->MannschaftGast);
    game->HeimAus = home ? kHeimspiel : QStringLiteral("Auswärts");
    game->Gegner = home ? game->MannschaftGast : game->MannschaftHeim;
    const GameOutcome::Result result = GameOutcome::result(score, home);

    QStringList entries;
    QList<SpielerDatensatz> records;
    bool personsUnread = false;
    if (!linked) {
        // Whether reading the persons failed: then the game is stored without its link, so the next run reads its
        // persons again instead of taking the game as complete.
        QString earlier = std::exchange(m_pages.ErrorMsg, QString());
        entries = m_reader->ParsePage(home ? ReportKind::SpielerHeim : ReportKind::SpielerGast, report(), address);
        personsUnread = !m_pages.ErrorMsg.isEmpty();
        if (!personsUnread)
            m_pages.ErrorMsg = std::move(earlier);
    } else {
        records = DBLoadSpieler(game->id);
    }
    if (stop())
        return;

    game->SpielGewonnen = result.r == 1 ? 1 : 0;
    game->SpielVerloren = result.r == -1 ? 1 : 0;
    game->SpielUnentschieden = result.r == 0 ? 1 : 0;
    game->DiffErgebnis = result.d;

    // Nothing of this game is written before here, and from here on it is stored whole: a cancel that came while
    // the report was read drops the game, one that comes now waits for its end. The rows of one game go to the disk
    // together, also when the program is killed in the middle of it, and the whole game costs one commit.
    if (cancelled())
        return;
    Transaction transaction(m_db);
    if (!transaction.isActive()) {
        // Without the transaction the game's rows would go to the disk one by one, in autocommit.
        fail(QStringLiteral("Datenbankfehler: ") + transaction.error());
        return;
    }
    if (game->id == 0) {
        game = DBSaveSpiel(game);
        if (stop())
            return; // the transaction rolls back: nothing of the game stays
    }
    // What the results hold before this game: a game that is not stored is not shown either.
    const AnalysisResults before = keptResults(m_results);

    m_results.arrResult.append(double(result.r));
    m_results.arrDiff.append(double(result.d));

    m_reader->anzSpieler = 0;
    if (linked) {
        for (const SpielerDatensatz& record : std::as_const(records)) {
            if (const SpielerPtr person = m_reader->GetSpielerDataSIS(record))
                CheckSpieler(person, record.cells(), game, gameIndex, true);
        }
    } else {
        for (const QString& entry : std::as_const(entries)) {
            if (portal == 2) {
                const QStringList tokens = entry.split(u' ');
                if (const SpielerPtr person = m_reader->GetSpielerDataH4A(tokens))
                    CheckSpieler(person, tokens, game, gameIndex, false);
            } else if (portal == 3) {
                m_reader->GetSpielerDataNuliga(entry.split(u'\n'), game, gameIndex);
            } else {
                const QStringList cells = entry.split(u'\n');
                if (const SpielerPtr person = m_reader->GetSpielerDataSIS(cells, false))
                    CheckSpieler(person, cells, game, gameIndex, false);
            }
        }
    }
    const qint64 players = m_reader->anzSpieler;
    if (players > 0) {
        m_results.arrSpielAnzSpieler.append(players);
        game->AnzSpieler = players;
    }
    if (!linked && !personsUnread)
        DBUpdateSpiel(game);
    // A database failure while the game was stored ends the run after this game; what the game had stored is
    // taken back, so no game stays linked with part of its persons and the next run reads it anew. Neither then
    // nor when the COMMIT fails is the game counted: the lists and statistics show only what is stored.
    if (m_progress.isFinished) {
        m_results = before;
        return;
    }
    if (!transaction.commit()) {
        m_results = before;
        fail(QStringLiteral("Datenbankfehler: ") + transaction.error());
        return;
    }
    m_results.arrSpiele.append(game);
}

void AnalysisWorker::CheckSpieler(const SpielerPtr& person, const QStringList& cells, const SpielPtr& game,
                                  qint64 gameIndex, bool isStoredRecord)
{
    if (!person || person->Name.isEmpty())
        return;
    if (isStoredRecord)
        SpielerDatensatz::fromCells(cells).applyTo(*person);
    // A person read from a report has no tSpieler row yet (id 0), so there is no photo to look up.
    if (person->id > 0)
        person->Foto = person->GetFoto(m_db);
    DBSaveSpieler(person, game ? game->id : 0);

    const QString entry = QString::number(gameIndex) + u'-' + QString::number(person->Tore) + u'-' +
                          QString::number(person->m7Gesamt) + u'/' + QString::number(person->m7Verwandelt);
    SpielerPtr season = m_results.dSpieler.value(person->Name);
    if (!season) {
        person->AnzSpiele = 1;
        person->SpielBeteiligungTore = entry;
        m_results.dSpieler.insert(person->Name, person);
        return;
    }
    season->AnzSpiele += 1;
    season->Disqualifikation += person->Disqualifikation;
    season->m7Gesamt += person->m7Gesamt;
    season->m7Verwandelt += person->m7Verwandelt;
    season->Tore += person->Tore;
    season->Verwarnung += person->Verwarnung;
    season->ZweiMinuten += person->ZweiMinuten;
    if (!season->SpielBeteiligungTore.isEmpty())
        season->SpielBeteiligungTore += u'|';
    season->SpielBeteiligungTore += entry;
    season->Trikot = season->Trikot + u',' + person->Trikot;
}

QList<SpielerDatensatz> AnalysisWorker::DBLoadSpieler(qint64 idSpiel)
{
    Statement query = m_db.prepare(QStringLiteral(
        "SELECT   `tSpieler`.*, `rSpielerSpiel`.`idSpiel`, `rSpielerSpiel`.`Disqualifikation`, "
        "`rSpielerSpiel`.`m7Gesamt`, `rSpielerSpiel`.`m7Verwandelt`, `rSpielerSpiel`.`Tore`, `rSpielerSpiel`.`Trikot`, "
        "`rSpielerSpiel`.`Verwarnung`, `rSpielerSpiel`.`ZweiMinuten` FROM `tSpieler` INNER JOIN `rSpielerSpiel`  ON "
        "`tSpieler`.`id` = `rSpielerSpiel`.`idSpieler` WHERE `rSpielerSpiel`.`idSpiel` = ? AND "
        "`tSpieler`.`idMannschaft` = ?"));
    query.bind(1, idSpiel).bind(2, m_team->idMeineMannschaft);
    QList<SpielerDatensatz> records;
    while (query.next()) {
        SpielerDatensatz r;
        r.id = query.text("id");
        r.Trikot = query.text("Trikot");
        r.Name = query.text("Name");
        r.NameAlternative = query.text("NameAlternative");
        r.Tore = query.text("Tore");
        r.m7 = query.text("m7Gesamt") + u'/' + query.text("m7Verwandelt");
        r.Verwarnung = query.text("Verwarnung");
        r.ZweiMinuten = query.text("ZweiMinuten");
        r.Disqualifikation = query.text("Disqualifikation");
        QString flags = QStringLiteral("0000000");
        static const char* const columns[] = {"posLA", "posRL", "posRM", "posRR", "posRA", "posKR", "posTor"};
        for (qint64 k = 0; k < 7; ++k) {
            if (query.boolean(columns[k]))
                flags = MyFunctions::SetCBState(true, k + 1, flags);
        }
        r.Position = flags;
        r.Linkshaender = query.boolean("Linkshaender") ? QStringLiteral("1") : QStringLiteral("0");
        r.Bemerkung = query.text("Bemerkung");
        r.posHaupt = query.text("posHaupt");
        records.append(r);
    }
    if (m_db.hasError()) {
        fail(QStringLiteral("Datenbankfehler: ") + dbError(m_db) + QStringLiteral(" (DBLoadSpieler)"));
        return {};
    }
    return records;
}

SpielerPtr AnalysisWorker::DBSaveSpieler(const SpielerPtr& person, qint64 idSpiel)
{
    const QString name = person->Name.mid(2);
    const QString role = person->Name.left(1);

    // A stored line keeps its own person: were duplicate rows of one name ever made, taking the season record's id
    // instead would add a second line for this game to that row on every later run.
    if (person->id == 0) {
        if (const SpielerPtr season = m_results.dSpieler.value(person->Name))
            person->id = season->id;
    }
    if (person->id == 0) {
        Statement insert = m_db.prepare(QStringLiteral("INSERT INTO `tSpieler` (`id`, `idMannschaft`, `Name`, `Rolle`, "
                                                       "`idSportsystem`) VALUES (NULL, ?, ?, ?, ?)"));
        insert.bind(1, m_team->idMeineMannschaft).bind(2, name).bind(3, role).bind(4, m_team->idSportsystem);
        if (!insert.exec()) {
            fail(QStringLiteral("Datenbankfehler: ") + dbError(m_db) + QStringLiteral(" (DBSaveSpieler: 1)"));
            return person;
        }
        person->id = m_db.lastInsertId();
    }
    // A person without a row (its row could not be made earlier in this run) gets no lines: they would belong to
    // nobody.
    if (person->id == 0)
        return person;

    {
        Statement query =
            m_db.prepare(QStringLiteral("SELECT * FROM `rSpielerSpiel` WHERE `idSpieler`=? AND `idSpiel`=?"));
        query.bind(1, person->id).bind(2, idSpiel);
        const bool exists = query.next();
        if (m_db.hasError()) {
            fail(QStringLiteral("Datenbankfehler: ") + dbError(m_db) + QStringLiteral(" (DBSaveSpieler: 2)"));
            return person;
        }
        if (exists)
            return person;
    }

    Statement insert = m_db.prepare(QStringLiteral(
        "INSERT INTO rSpielerSpiel (`id`, `idSpieler`, `idSpiel`, `Disqualifikation`, `m7Gesamt`, `m7Verwandelt`, "
        "`Rolle`, `Tore`, `Trikot`, `Verwarnung`, `ZweiMinuten`, `idMannschaft`) VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?)"));
    insert.bind(1, person->id)
        .bind(2, idSpiel)
        .bind(3, person->Disqualifikation)
        .bind(4, person->m7Gesamt)
        .bind(5, QString::number(person->m7Verwandelt))
        .bind(6, role)
        .bind(7, person->Tore)
        .bind(8, TextValue::valueOf(person->Trikot.trimmed()))
        .bind(9, person->Verwarnung)
        .bind(10, person->ZweiMinuten)
        .bind(11, m_team->idMeineMannschaft);
    if (!insert.exec())
        fail(QStringLiteral("Datenbankfehler: ") + dbError(m_db) + QStringLiteral(" (DBSaveSpieler: 3)"));
    return person;
}

SpielPtr AnalysisWorker::DBLoadSpiel(const SpielPtr& game)
{
    // A key names a game of its portal only: the same number on another portal is another game.
    Statement query = m_db.prepare(QStringLiteral(
        "SELECT * FROM `tSpiel` WHERE (`tSpiel`.`lkLiveticker` = ?) AND (`tSpiel`.`idSportsystem` = ?)"));
    query.bind(1, game->lkLiveticker).bind(2, m_team->idSportsystem);
    const bool found = query.next();
    if (m_db.hasError()) {
        fail(QStringLiteral("Datenbankfehler (DBGetSpieldaten): ") + dbError(m_db));
        return game;
    }
    if (!found)
        return game;
    game->id = query.integer("id");
    game->Datum = MyFunctions::TransformDate(query.text("Datum"));
    game->Ergebnis = query.text("Ergebnis");
    game->ErgebnisHZ = query.text("ErgebnisHZ");
    game->MannschaftHeim = query.text("Heimmannschaft");
    game->MannschaftGast = query.text("Gastmannschaft");
    return game;
}

SpielPtr AnalysisWorker::DBSaveSpiel(const SpielPtr& game)
{
    Statement insert = m_db.prepare(QStringLiteral(
        "INSERT INTO tSpiel (`id`, `Heimmannschaft`, `Gastmannschaft`, `Datum`, `Ergebnis`, `ErgebnisHZ`, "
        "`lkLiveticker`, `Liga`, `Saison`, `idSportsystem`) VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    insert.bind(1, game->MannschaftHeim)
        .bind(2, game->MannschaftGast)
        .bind(3, MyFunctions::TransformDate(game->Datum))
        .bind(4, game->Ergebnis)
        .bind(5, game->ErgebnisHZ)
        .bind(6, game->lkLiveticker)
        .bind(7, m_team->Liga)
        .bind(8, m_team->Saison)
        .bind(9, m_team->idSportsystem);
    if (!insert.exec()) {
        fail(QStringLiteral("Datenbankfehler: ") + dbError(m_db) + QStringLiteral(" (DBSaveSpiel)"));
        return game;
    }
    game->id = m_db.lastInsertId();
    return game;
}

void AnalysisWorker::DBUpdateSpiel(const SpielPtr& game)
{
    {
        Statement query =
            m_db.prepare(QStringLiteral("SELECT * FROM `rSpielMannschaft` WHERE `idSpiel`=? AND `idMannschaft`=?"));
        query.bind(1, game->id).bind(2, m_team->idMeineMannschaft);
        const bool exists = query.next();
        if (m_db.hasError()) {
            fail(QStringLiteral("Datenbankfehler: ") + dbError(m_db) + QStringLiteral(" (DBUpdateSpiel: 1)"));
            return;
        }
        if (exists)
            return;
    }
    const qint64 heimAus = game->HeimAus == kHeimspiel ? 0 : 1;
    Statement insert = m_db.prepare(QStringLiteral("INSERT INTO `rSpielMannschaft` (`id`, `idMannschaft`, `idSpiel`, "
                                                   "`anzSpieler`, `HeimAus`) VALUES (NULL, ?, ?, ?, ?)"));
    insert.bind(1, m_team->idMeineMannschaft).bind(2, game->id).bind(3, game->AnzSpieler).bind(4, heimAus);
    if (!insert.exec())
        fail(QStringLiteral("Datenbankfehler: ") + dbError(m_db) + QStringLiteral(" (DBUpdateSpiel: 2)"));
}

bool AnalysisWorker::DBLoadSpielMannschaft(qint64 idSpiel)
{
    Statement query = m_db.prepare(QStringLiteral(
        "SELECT `rSpielMannschaft`.`idMannschaft`, `rSpielMannschaft`.`idSpiel` FROM `rSpielMannschaft` WHERE ( "
        "`rSpielMannschaft`.`idMannschaft` = ? ) AND ( `rSpielMannschaft`.`idSpiel` = ? )"));
    query.bind(1, m_team->idMeineMannschaft).bind(2, idSpiel);
    const bool found = query.next();
    if (m_db.hasError()) {
        fail(QStringLiteral("Datenbankfehler (DBLoadSpielMannschaft): ") + dbError(m_db));
        return false;
    }
    return found;
}

QStringList AnalysisWorker::DBLoadSpielAlle()
{
    Statement query = m_db.prepare(QStringLiteral(
        "SELECT   `tSpiel`.`lkLiveticker`, `rSpielMannschaft`.`idMannschaft`, `tSpiel`.`id` FROM     `tSpiel` INNER "
        "JOIN `rSpielMannschaft`  ON `tSpiel`.`id` = `rSpielMannschaft`.`idSpiel`  WHERE    ( "
        "`rSpielMannschaft`.`idMannschaft` = ? ) ORDER BY `tSpiel`.`id`"));
    query.bind(1, m_team->idMeineMannschaft);
    QStringList keys;
    while (query.next()) {
        // A key stored twice is still one game: it is analysed and counted once.
        const QString key = query.text("lkLiveticker");
        if (!keys.contains(key))
            keys.append(key);
    }
    if (m_db.hasError()) {
        // The run's error text, so the end of the run shows it instead of a successful run without games.
        fail(QStringLiteral("Datenbankfehler (DBLoadSpielAlle): ") + dbError(m_db));
        return {};
    }
    return keys;
}
