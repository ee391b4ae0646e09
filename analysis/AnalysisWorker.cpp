#include "analysis/AnalysisWorker.h"

#include "analysis/GameKeys.h"
#include "analysis/GameOutcome.h"
#include "analysis/ReportPrefetch.h"
#include "analysis/SeasonMerge.h"
#include "core/Database.h"
#include "core/MyFunctions.h"
#include "core/Transaction.h"
#include "import/PortalAddress.h"
#include "import/RuleParser.h"

#include <algorithm>
#include <utility>

namespace {

const QString kHeimspiel = QStringLiteral("Heimspiel");

// A copy of the results whose season records are copies too, so a game that is taken back leaves them as they were.
AnalysisResults keptResults(const AnalysisResults& results)
{
    AnalysisResults copy = results;
    copy.dSpieler = SeasonMerge::copied(results.dSpieler);
    return copy;
}

} // namespace

AnalysisWorker::AnalysisWorker(AnalysisSnapshot snapshot, Database& db, Progress& progress, Http::CancelFlag cancel)
    : m_snapshot(std::move(snapshot)), m_team(std::make_shared<MannschaftObj>(m_snapshot.team)), m_db(db),
      m_progress(progress), m_cancel(std::move(cancel)), m_pages(m_snapshot.team), m_store(db, *m_team)
{
    m_pages.setCancelFlag(m_cancel);
    // The rule texts come from the snapshot only: the rule-set store belongs to the main thread.
    m_reader = std::make_unique<ReportReader>(
        m_pages, m_db, m_team, m_snapshot.reportRules,
        [this](const SpielerPtr& person, const QStringList& cells, const SpielPtr& game, qint64 gameIndex) {
            CheckSpieler(person, cells, game, gameIndex, false);
        });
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

void AnalysisWorker::takeReaderError()
{
    // The page reader keeps the text of its last failure; every step of the reader starts with an empty one here,
    // so a text there is this step's failure, and it becomes the run's.
    if (!m_pages.ErrorMsg.isEmpty())
        m_error = std::exchange(m_pages.ErrorMsg, QString());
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
    m_error.clear();
    m_firstUnreadError.clear();

    const bool online = m_snapshot.isConnected ? m_snapshot.isConnected() : MyFunctions::IsConnected();
    QStringList keys;
    if (!cancelled()) {
        if (online) {
            // The team page the import of this window opening read is not asked for a second time.
            const QString raw = RuleParser::trimmed(
                m_snapshot.teamPage.isEmpty()
                    ? m_pages.rpParse(m_snapshot.rulesLinkLiveticker, m_snapshot.LinkMannschaftsseite)
                    : m_pages.applyRules(m_snapshot.rulesLinkLiveticker, m_snapshot.teamPage));
            takeReaderError();
            keys = GameKeys::fromRawData(raw);
        } else {
            GameStore::Result<QStringList> stored = m_store.DBLoadSpielAlle();
            // The run's error text, so the end of the run shows it instead of a successful run without games.
            failed(stored.error);
            keys = std::move(stored.value);
        }
    }
    if (!keys.isEmpty())
        m_progress.SpielGesamt = keys.size();

    m_keys = keys;
    m_lookedAt = 0;
    if (m_snapshot.reportsInFlight > 1) {
        const Portal portal = m_team->portal();
        const QString teamsRules = m_reader->rules(ReportKind::SpielTeams);
        m_prefetch = std::make_unique<ReportPrefetch>(
            m_snapshot.reportsInFlight,
            [portal, teamsRules](const QString& address, const Http::CancelFlag& abort) {
                PageReader pages(portal);
                pages.setCancelFlag(abort);
                return ReportReader::FetchReportWith(pages, teamsRules, address);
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
    // Whatever is still under way is aborted, and the run ends when the fetch threads have.
    m_prefetch.reset();
    // When no game could be counted because no report could be read, the run failed as a whole: it ends with the
    // first report's error text instead of empty statistics.
    if (m_results.arrSpiele.isEmpty() && !m_results.unreadReports.isEmpty() && m_error.isEmpty() && !cancelled())
        m_error = m_firstUnreadError;
    m_progress.isFinished = true;
}

bool AnalysisWorker::reportUnread(const QString& key, const QString& page, const QString& earlier)
{
    if (!m_reader->isFinished || cancelled())
        return false;
    // One missing or damaged report must not hide the rest of the season: this game stays unstored and unlinked,
    // so the next run tries it again, and the run goes on with the next game.
    m_reader->isFinished = false;
    if (m_firstUnreadError.isEmpty())
        m_firstUnreadError = m_error;
    m_results.unreadReports.append(QStringLiteral("Spiel ") + key + QStringLiteral(": ") +
                                   (page.isEmpty() ? QStringLiteral("keine Seite") : QStringLiteral("nicht lesbar")));
    m_error = earlier;
    return true;
}

QString AnalysisWorker::reportAddress(const QString& key) const
{
    return PortalAddress::reportRequest(m_team->portal(), key, m_snapshot.nuligaUrlPref);
}

bool AnalysisWorker::needsReport(const QString& key) const
{
    // The same steps analyseGame takes before it asks for the report, read only: a new game is read from its
    // report; a stored one only when it has a score and is not linked to the team yet. A database failure fetches
    // nothing ahead; the game's own steps then meet it.
    SpielObj game;
    game.lkLiveticker = key;
    if (!m_store.DBLoadSpiel(game).isEmpty())
        return false;
    if (game.id < 1)
        return true;
    if (!GameOutcome::readScore(game.Ergebnis).ok)
        return false;
    const GameStore::Result<bool> link = m_store.DBLoadSpielMannschaft(game.id);
    return link.error.isEmpty() && !link.value;
}

void AnalysisWorker::lookAhead(qsizetype from)
{
    if (!m_prefetch)
        return;
    m_lookedAt = std::max(m_lookedAt, from);
    while (m_lookedAt < m_keys.size() && m_prefetch->pending() < m_prefetch->inFlight() && !cancelled()) {
        const qsizetype game = m_lookedAt++;
        if (needsReport(m_keys.at(game)))
            m_prefetch->start(game, reportAddress(m_keys.at(game)));
    }
}

QString AnalysisWorker::fetchReport(qsizetype index, const QString& address)
{
    if (!m_prefetch) {
        QString page = m_reader->FetchReport(address);
        takeReaderError();
        return page;
    }
    // A report not foreseen is fetched now, among the others: the fetch threads keep the limit.
    if (!m_prefetch->has(index))
        m_prefetch->start(index, address);
    ReportReader::Fetched fetched = m_prefetch->take(index);
    lookAhead(index + 1);
    if (!fetched.error.isEmpty())
        m_error = fetched.error;
    return fetched.page;
}

void AnalysisWorker::analyseGame(qsizetype index, const QString& key)
{
    const Portal portal = m_team->portal();
    const QString address = reportAddress(key);
    // The reports of the games ahead are fetched while this game is read and stored.
    lookAhead(index);
    // The index the game gets in arrSpiele; a game that is skipped takes none.
    const qint64 gameIndex = m_results.arrSpiele.size();

    auto game = std::make_shared<SpielObj>();
    game->lkLiveticker = key;
    failed(m_store.DBLoadSpiel(*game));
    if (stop())
        return;

    // The report is fetched once, when first needed, and every kind is read from that one text.
    QString page;
    bool fetched = false;
    const auto report = [&]() -> const QString& {
        if (!fetched) {
            page = fetchReport(index, address);
            fetched = true;
        }
        return page;
    };

    // The run's error text before this game's report; a report that cannot be read leaves it as it was.
    const QString earlier = m_error;
    bool linked = false;
    if (game->id < 1) {
        const QStringList lines = m_reader->ParsePage(ReportKind::SpielErgebnis, report(), address);
        takeReaderError();
        if (reportUnread(key, page, earlier) || stop())
            return;
        const auto line = [&lines](qsizetype i) { return i < lines.size() ? lines.at(i) : QString(); };
        game->Datum = line(1).remove(QStringLiteral("Datum: "));
        game->ErgebnisHZ = line(2).remove(QStringLiteral("Halbzeit: ")).remove(u' ');
        game->Ergebnis = line(0).remove(QStringLiteral("Ergebnis: ")).remove(u' ');
    } else {
        const GameStore::Result<bool> link = m_store.DBLoadSpielMannschaft(game->id);
        failed(link.error);
        linked = link.value;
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
        takeReaderError();
        if (reportUnread(key, page, earlier) || stop())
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
        const QString& page = report();
        QString before = std::exchange(m_error, QString());
        entries = m_reader->ParsePage(home ? ReportKind::SpielerHeim : ReportKind::SpielerGast, page, address);
        takeReaderError();
        personsUnread = !m_error.isEmpty();
        if (!personsUnread)
            m_error = std::move(before);
    } else {
        GameStore::Result<QList<SpielerDatensatz>> stored = m_store.DBLoadSpieler(game->id);
        failed(stored.error);
        records = std::move(stored.value);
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
        failed(m_store.DBSaveSpiel(*game));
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
            const SpielerPtr person = m_reader->GetSpielerDataSIS(record);
            takeReaderError();
            if (person)
                CheckSpieler(person, record.cells(), game, gameIndex, true);
        }
    } else {
        for (const QString& entry : std::as_const(entries)) {
            if (portal == Portal::H4a) {
                const QStringList tokens = entry.split(u' ');
                if (const SpielerPtr person = m_reader->GetSpielerDataH4A(tokens))
                    CheckSpieler(person, tokens, game, gameIndex, false);
            } else if (portal == Portal::Nuliga) {
                m_reader->GetSpielerDataNuliga(entry.split(u'\n'), game, gameIndex);
            } else {
                const QStringList cells = entry.split(u'\n');
                const SpielerPtr person = m_reader->GetSpielerDataSIS(cells, false);
                takeReaderError();
                if (person)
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
        failed(m_store.DBUpdateSpiel(*game));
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
    failed(m_store.DBSaveSpieler(*person, game ? game->id : 0, m_results.dSpieler));
    SeasonMerge::add(m_results.dSpieler, person, gameIndex);
}
