#include "analysis/AnalysisWorker.h"

#include "analysis/GameKeys.h"
#include "analysis/GameListRow.h"
#include "analysis/GameOrder.h"
#include "analysis/GameOutcome.h"
#include "analysis/ReportPrefetch.h"
#include "analysis/SeasonMerge.h"
#include "core/Database.h"
#include "core/MyFunctions.h"
#include "core/StoredPerson.h"
#include "core/Transaction.h"
#include "import/PersonNames.h"
#include "import/ReportSource.h"
#include "import/RuleParser.h"

#include <algorithm>
#include <utility>

namespace {

// A copy of the results whose season records are copies too, so a game that is taken back leaves them as they were.
AnalysisResults keptResults(const AnalysisResults& results)
{
    AnalysisResults copy = results;
    copy.dSpieler = SeasonMerge::copied(results.dSpieler);
    return copy;
}

// A report host that has timed out once is asked for no further report in this run: each would wait its whole
// time-out, four at a time. The flag is set before the result is handed over, so no fetch started after it is taken
// asks the host again.
Result<ReportPage> fetchUnlessSilent(const PageReader& pages, const QString& teamsRules, const ReportRequest& request,
                                     std::atomic_bool& silent)
{
    // The report counts as timed out too: that is why it is not asked for.
    if (silent.load())
        return Failed{PageReader::errorNoPage(), Failure::TimedOut};
    Result<ReportPage> fetched = ReportSource::fetch(pages, teamsRules, request);
    if (fetched.failedWith(Failure::TimedOut))
        silent = true;
    return fetched;
}

// Why a game's report could not be read, in the user's words: the kind of the reading's failure, short, as the
// notice at the end of the run names it after the game.
QString unreadReason(Failure failure)
{
    switch (failure) {
    case Failure::TimedOut:
        return QStringLiteral("Server antwortet nicht rechtzeitig");
    case Failure::Certificate:
        return QStringLiteral("Zertifikat des Servers nicht gültig");
    case Failure::Bound:
        return QStringLiteral("zu groß (mehr als 10 MB)");
    case Failure::Unreadable:
    case Failure::NoReader:
        return QStringLiteral("nicht lesbar");
    case Failure::NoService:
        return QStringLiteral("nuLiga-Spielberichte kann Kaderblick nur über den Umwandlungsdienst lesen, und der ist "
                              "nicht eingerichtet");
    case Failure::Said:
    case Failure::Missing:
    case Failure::NotStored:
    case Failure::Unwritable:
        break;
    }
    // Not there (yet), cut short, refused, or no connection.
    return QStringLiteral("keine Seite");
}

} // namespace

AnalysisWorker::AnalysisWorker(AnalysisSnapshot snapshot, Database& db, Progress& progress, Http::CancelFlag cancel)
    : m_snapshot(std::move(snapshot)), m_team(std::make_shared<MannschaftObj>(m_snapshot.team)), m_db(db),
      m_progress(progress), m_cancel(std::move(cancel)), m_pages(m_snapshot.team), m_store(db, *m_team),
      // The rule texts come from the snapshot only: the rule-set store belongs to the main thread.
      m_reader(db, m_team, m_snapshot.reportRules)
{
    m_pages.setCancelFlag(m_cancel);
}

AnalysisWorker::~AnalysisWorker() = default;

AnalysisResults AnalysisWorker::takeResults()
{
    AnalysisResults out = std::move(m_results);
    out.ErrorMsg = m_error;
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
    m_error = text;
    m_progress.isFinished = true;
}

bool AnalysisWorker::failed(const QString& error)
{
    if (error.isEmpty())
        return false;
    fail(error);
    return true;
}

void AnalysisWorker::note(const QString& error)
{
    if (!error.isEmpty())
        m_error = error;
}

bool AnalysisWorker::stop()
{
    return m_progress.isFinished.load() || cancelled();
}

void AnalysisWorker::thAnalyse_Run()
{
    Spielanalyse();
}

void AnalysisWorker::Spielanalyse()
{
    m_progress.isFinished = false;
    m_results = AnalysisResults();
    m_error.clear();
    m_reportHostSilent = std::make_shared<std::atomic_bool>(false);
    m_teamPage.clear();
    m_gameRows.clear();

    // A file that cannot be written keeps no new game: its stored season is read, as offline.
    const bool online =
        !m_snapshot.readOnly && (m_snapshot.isConnected ? m_snapshot.isConnected() : MyFunctions::IsConnected());
    QStringList keys;
    if (!cancelled()) {
        if (online) {
            // The team page the import of this window opening read is not asked for a second time. It is kept for
            // the names of games whose report cannot be read.
            Result<QString> read{m_snapshot.teamPage, QString()};
            if (read.value.isEmpty())
                read = m_pages.fetchPage(m_snapshot.rulesLinkLiveticker, m_snapshot.LinkMannschaftsseite);
            m_teamPage = read.value;
            m_gameRows = GameListRow::rows(m_teamPage, m_team->MeineMannschaft, m_team->MeineMannschaftShort);
            if (!m_teamPage.isEmpty())
                read = m_pages.applyRules(m_snapshot.rulesLinkLiveticker, m_teamPage);
            note(read.error);
            keys = GameKeys::fromRawData(RuleParser::trimmed(read.value));
        } else {
            Result<QStringList> stored = m_store.DBLoadSpielAlle();
            // The run's error text, so the end of the run shows it instead of a successful run without games.
            failed(stored.error);
            keys = std::move(stored.value);
        }
    }
    // Every list and picture of the season follows the run's order, so the games are read in the order they were
    // played: the portal's list, or the order the file stored them in, may say otherwise.
    keys = GameOrder::inPlayOrder(keys, [this](const QString& key) { return playedOf(key); });
    if (!keys.isEmpty())
        m_progress.SpielGesamt = keys.size();

    m_keys = keys;
    m_lookedAt = 0;
    if (m_snapshot.reportsInFlight > 1) {
        const Portal portal = m_team->portal();
        const QString teamsRules = m_reader.rules(ReportKind::SpielTeams);
        m_prefetch = std::make_unique<ReportPrefetch>(
            m_snapshot.reportsInFlight,
            [portal, teamsRules, silent = m_reportHostSilent](const ReportRequest& request,
                                                              const Http::CancelFlag& abort) {
                PageReader pages(portal);
                pages.setCancelFlag(abort);
                return fetchUnlessSilent(pages, teamsRules, request, *silent);
            },
            m_cancel);
    }
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (stop())
            break;
        m_progress.SpielNr = i + 1;
        analyseGame(i, keys.at(i));
        if (m_prefetch)
            m_prefetch->dropUpTo(i);
    }
    // Whatever is still under way is aborted, and the run ends when the fetch threads have. Reports that could not
    // be read, however many, are no failure of the run: each game is named with its reason, and read again at the
    // next opening.
    m_prefetch.reset();
    m_progress.isFinished = true;
}

GameOrder::Played AnalysisWorker::playedOf(const QString& key) const
{
    // A stored game as it was stored, online and offline alike; a new one as the team page's list gives it. A
    // database failure leaves the game where it is; the game's own steps then meet it.
    SpielObj game;
    game.lkLiveticker = key;
    if (m_store.DBLoadSpiel(game).ok() && game.id > 0)
        return {GameListRow::dayOf(game.Datum), GameListRow::timeOf(game.Uhrzeit)};
    const GameListRow::Entry row =
        GameListRow::find(m_teamPage, key, m_team->MeineMannschaft, m_team->MeineMannschaftShort);
    return {GameListRow::dayOf(row.date), GameListRow::timeOf(row.time)};
}

void AnalysisWorker::reportUnread(const QString& key, Failure failure)
{
    // One missing or damaged report must not hide the rest of the season: this game stays unstored and unlinked,
    // so the next run tries it again, and the run goes on with the next game. Its failure is no failure of the run,
    // whatever the number of such games: the team page was read.
    noteUnread(key, unreadReason(failure));
}

void AnalysisWorker::noteUnread(const QString& key, const QString& reason)
{
    // Named as the user knows the game from the team page's list, not by its portal key.
    const GameListRow::Entry entry =
        GameListRow::find(m_teamPage, key, m_team->MeineMannschaft, m_team->MeineMannschaftShort);
    m_results.unreadReports.append(GameListRow::describe(entry, key) + QStringLiteral(": ") + reason);
}

ReportRequest AnalysisWorker::reportRequest(const QString& key) const
{
    return ReportSource::request(m_team->portal(), key, m_snapshot.nuligaUrlPref);
}

bool AnalysisWorker::needsReport(const QString& key) const
{
    // The same steps readGame takes before it asks for the report, read only: a new game is read from its
    // report; a stored one only when it has a score and is not linked to the team yet. A database failure fetches
    // nothing ahead; the game's own steps then meet it.
    SpielObj game;
    game.lkLiveticker = key;
    if (!m_store.DBLoadSpiel(game).ok())
        return false;
    if (game.id < 1)
        return true;
    if (!GameOutcome::readScore(game.Ergebnis).ok)
        return false;
    const Result<GameStore::Link> link = m_store.DBLoadSpielMannschaft(game.id);
    return link.error.isEmpty() && !link.value.linked;
}

void AnalysisWorker::lookAhead(qsizetype from)
{
    if (!m_prefetch)
        return;
    m_lookedAt = std::max(m_lookedAt, from);
    while (m_lookedAt < m_keys.size() && m_prefetch->pending() < m_prefetch->inFlight() && !cancelled()) {
        const qsizetype game = m_lookedAt++;
        if (needsReport(m_keys.at(game)))
            m_prefetch->start(game, reportRequest(m_keys.at(game)));
    }
}

Result<ReportPage> AnalysisWorker::fetchReport(qsizetype index, const ReportRequest& request)
{
    if (!m_prefetch)
        return fetchUnlessSilent(m_pages, m_reader.rules(ReportKind::SpielTeams), request, *m_reportHostSilent);
    // A report not foreseen is fetched now, among the others: the fetch threads keep the limit.
    if (!m_prefetch->has(index))
        m_prefetch->start(index, request);
    Result<ReportPage> fetched = m_prefetch->take(index);
    lookAhead(index + 1);
    return fetched;
}

void AnalysisWorker::analyseGame(qsizetype index, const QString& key)
{
    // The reports of the games ahead are fetched while this game is read and stored.
    lookAhead(index);
    if (const std::optional<GameRead> read = readGame(index, key))
        storeGame(*read);
}

const Result<ReportPage>& AnalysisWorker::currentReport()
{
    if (!m_report.done) {
        m_report.fetched = fetchReport(m_report.index, m_report.request);
        m_report.done = true;
    }
    return m_report.fetched;
}

std::optional<QStringList> AnalysisWorker::readReport(ReportKind kind, const QString& key)
{
    // Without its report reader program the program reads no report of this kind: said once, and the run ends with
    // this game; the games not read stay for the next opening.
    if (currentReport().failedWith(Failure::NoReader)) {
        fail(currentReport().error);
        return std::nullopt;
    }
    // The reading carries its report's failure: that of the fetch when none came, else why it cannot be read.
    Result<QStringList> read = m_reader.Read(kind, currentReport(), m_report.request.address);
    if (!read.ok()) {
        // A cancel is no unread report: the run stops, with the failure it met.
        if (cancelled())
            note(read.error);
        else
            reportUnread(key, read.failure);
        return std::nullopt;
    }
    if (stop())
        return std::nullopt;
    return std::move(read.value);
}

std::optional<AnalysisWorker::GameRead> AnalysisWorker::readGame(qsizetype index, const QString& key)
{
    GameRead read;
    // A game that is skipped takes no index.
    read.gameIndex = m_results.arrSpiele.size();
    read.game = std::make_shared<SpielObj>();
    SpielObj& game = *read.game;
    game.lkLiveticker = key;
    failed(m_store.DBLoadSpiel(game).error);
    if (stop())
        return std::nullopt;

    m_report = CurrentReport{index, reportRequest(key), Result<ReportPage>(), false};
    if (game.id < 1) {
        const std::optional<QStringList> lines = readReport(ReportKind::SpielErgebnis, key);
        if (!lines)
            return std::nullopt;
        const auto line = [&lines](qsizetype i) { return i < lines->size() ? lines->at(i) : QString(); };
        game.Ergebnis = line(0);
        game.Datum = line(1);
        game.ErgebnisHZ = line(2);
    } else {
        // A game linked before keeps the side its link stored: its persons were read from that side.
        const Result<GameStore::Link> link = m_store.DBLoadSpielMannschaft(game.id);
        failed(link.error);
        read.linked = link.value.linked;
        game.HeimAus = link.value.HeimAus;
        if (stop())
            return std::nullopt;
    }

    // A game without a proper score (not played yet, a damaged report or row) cannot be counted: it is neither
    // stored nor linked nor shown, and the run goes on.
    const GameOutcome::Score score = GameOutcome::readScore(game.Ergebnis);
    if (!score.ok)
        return std::nullopt;

    if (!read.linked) {
        const std::optional<QStringList> teams = readReport(ReportKind::SpielTeams, key);
        if (!teams)
            return std::nullopt;
        if (teams->size() >= 2) {
            game.MannschaftHeim = PersonNames::cleaned(teams->at(0));
            game.MannschaftGast = PersonNames::cleaned(teams->at(1));
        }
        // The answer to a report's key may be another game's report (a portal's mix-up, or anything on the way):
        // stored, it would add a strange game, count one of the team's games twice, or take the opponent's persons
        // for the team's own. The game list's row says which game it is: its number, its day, its two teams in
        // order, each held against what the report prints.
        const GameListRow::Entry row =
            GameListRow::find(m_teamPage, key, m_team->MeineMannschaft, m_team->MeineMannschaftShort);
        const std::optional<H4aReport>& printedReport = currentReport().value.report;
        const GameListRow::Printed printed{game.MannschaftHeim, game.MannschaftGast,
                                           printedReport ? printedReport->game : QString(), game.Datum};
        const GameListRow::Verdict verdict =
            GameListRow::judge(row, m_gameRows, printed, {m_team->MeineMannschaft, m_team->MeineMannschaftShort});
        if (!verdict.belongs) {
            noteUnread(key, QStringLiteral("Spielbericht gehört zu einem anderen Spiel"));
            return std::nullopt;
        }
        // The side the report was checked on is the side it is read from.
        if (verdict.side != GameListRow::Side::Untold)
            game.HeimAus = SpielObj::heimAusOf(verdict.side == GameListRow::Side::Home);
        if (game.id < 1)
            game.Uhrzeit = row.time;
    }
    // Only where neither the list's row nor a stored link tells the side (no row for the game, or one whose teams
    // cannot be told apart) do the team's names decide it, held against the report's.
    if (game.HeimAus.isEmpty()) {
        game.HeimAus = SpielObj::heimAusOf(GameOutcome::isHomeGame(
            m_team->MeineMannschaft, m_team->MeineMannschaftShort, game.MannschaftHeim, game.MannschaftGast));
    }

    // Home or away, the opponent, the result and the team's persons: all from that one side.
    const bool home = game.isHomeGame();
    game.Gegner = home ? game.MannschaftGast : game.MannschaftHeim;
    read.outcome = GameOutcome::outcome(score, home);

    if (!read.linked) {
        Result<ReadPersons> side = m_reader.ReadSide(home ? ReportKind::SpielerHeim : ReportKind::SpielerGast,
                                                     currentReport(), m_report.request.address);
        read.persons = std::move(side.value);
        read.personsUnread = !side.ok();
        note(side.error);
    } else {
        Result<QList<SpielerDatensatz>> stored = m_store.DBLoadSpieler(game.id);
        failed(stored.error);
        read.persons = m_reader.GetSpielerDataSIS(stored.value);
    }
    if (stop())
        return std::nullopt;

    game.SpielGewonnen = read.outcome.r == 1 ? 1 : 0;
    game.SpielVerloren = read.outcome.r == -1 ? 1 : 0;
    game.SpielUnentschieden = read.outcome.r == 0 ? 1 : 0;
    game.DiffErgebnis = read.outcome.d;
    return read;
}

void AnalysisWorker::storeGame(const GameRead& read)
{
    SpielObj& game = *read.game;
    // Nothing of this game is written before here, and from here on it is stored whole: a cancel that came while
    // the report was read drops the game, one that comes now waits for its end. The rows of one game go to the disk
    // together, also when the program is killed in the middle of it, and the whole game costs one commit.
    if (cancelled())
        return;
    // On a file that cannot be written the game is one read: a stored game writes nothing, and its transaction
    // takes no write lock, which that file could not give.
    Transaction transaction(m_db);
    const Transaction::Mode mode = m_snapshot.readOnly ? Transaction::Mode::Deferred : Transaction::Mode::Immediate;
    if (const Result<void> begun = transaction.begin(mode); !begun.ok()) {
        // Without the transaction the game's rows would go to the disk one by one, in autocommit.
        fail(begun.error);
        return;
    }
    if (game.id == 0) {
        failed(m_store.DBSaveSpiel(game).error);
        if (stop())
            return; // the transaction rolls back: nothing of the game stays
    }
    // What the results hold before this game: a game that is not stored is not shown either.
    const AnalysisResults before = keptResults(m_results);

    m_results.arrResult.append(double(read.outcome.r));
    m_results.arrDiff.append(double(read.outcome.d));

    // A person whose row could not be read is left out; its failure becomes the run's error text.
    for (const ReadPerson& person : read.persons.persons) {
        note(person.error);
        if (person.person)
            CheckSpieler(person.person, read.game, read.gameIndex);
    }
    const qint64 players = read.persons.players;
    if (players > 0) {
        m_results.arrSpielAnzSpieler.append(players);
        game.AnzSpieler = players;
    }
    if (!read.linked && !read.personsUnread)
        failed(m_store.DBUpdateSpiel(game).error);
    // A database failure while the game was stored ends the run after this game; what the game had stored is
    // taken back, so no game stays linked with part of its persons and the next run reads it anew. Neither then
    // nor when the COMMIT fails is the game counted: the lists and statistics show only what is stored.
    if (m_progress.isFinished) {
        m_results = before;
        return;
    }
    if (const Result<void> committed = transaction.commit(); !committed.ok()) {
        m_results = before;
        fail(committed.error);
        return;
    }
    m_results.arrSpiele.append(read.game);
}

void AnalysisWorker::CheckSpieler(const SpielerPtr& person, const SpielPtr& game, qint64 gameIndex)
{
    if (!person || person->Name.isEmpty())
        return;
    if (failed(m_store.DBSaveSpieler(*person, game ? game->id : 0, m_results.dSpieler).error))
        return;
    // A person's first line in this run becomes his season record, which his later lines only add their figures to:
    // it carries what the file holds of him, whether the line comes from a report read now or from a game stored
    // earlier. The games are read in the order they were played, so a report that came late meets the persons of its
    // game first; his row, found by his person key, holds what the user noted. Read once per person and run.
    if (person->id > 0 && !m_results.dSpieler.contains(person->Name)) {
        const Result<StoredPerson> stored = StoredPerson::read(m_db, person->id);
        // A row that cannot be read means a database that fails, and one that is gone right after his line was
        // stored for it one that lost it: either way the run ends with that error, as for a write, rather than
        // show the person without what the user noted about him.
        if (failed(stored.error))
            return;
        stored.value.applyTo(*person);
    }
    SeasonMerge::add(m_results.dSpieler, person, gameIndex);
}
