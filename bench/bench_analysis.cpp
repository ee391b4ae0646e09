// The analysis run of a stand-in team with a 30-game season: requests per game and wall time of the online run
// with the stand-in adding 50 or 200 ms to every answer (against the sum of those latencies), one report at a time
// and four at a time, with the most requests the stand-in saw under way at once; the memory of a 200-game run; and
// the offline re-open from
// the start of the run to the filled result cells. A second group measures what a stored row costs in autocommit
// under the journal modes in question.
#include "analysis/AnalysisRun.h"
#include "analysis/AnalysisSnapshot.h"
#include "analysis/SpielAufbereitung.h"
#include "core/DBUpdate.h"
#include "core/DataFile.h"
#include "core/Database.h"
#include "support/PortalSim.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

constexpr int kGamesPerTeam = 37; // 37 rounds, of which the last 7 are not played yet: 30 played games

// A fresh data folder with one registered Handball4All team, the first of the stand-in's league.
struct DataHome
{
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    qint64 teamId = 0;
    QByteArray error; // why the folder is not ready; empty when it is

    DataHome()
    {
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
        Result<DataFile::Opened> opened = DataFile::openOrCreate(DataFile::path());
        db = std::move(opened.value.db);
        if (!db) {
            error = opened.error.toUtf8();
            return;
        }
        if (!DBUpdate(*db).Check().ok() ||
            !db->exec(QStringLiteral("INSERT INTO `tMannschaft` (`Saison`, `Liga`, `Mannschaft`, `lkMannschaft`, "
                                     "`idSportsystem`) VALUES ('2024/25', 'Liga', 'x', 'x', 1)"))) {
            error = db->lastError().toUtf8();
            return;
        }
        teamId = db->lastInsertId();
    }
};

AnalysisSnapshot snapshot(const DataHome& home, bool online, int reportsInFlight = 4)
{
    MannschaftObj team;
    team.idSportsystem = idOf(Portal::Sis);
    team.idMeineMannschaft = home.teamId;
    team.Saison = QStringLiteral("2024/25");
    // The first team of the generated SIS-Handball league; its name decides home or away only, so the key's team
    // name need not be known here: the similarity of "" is 0 on both sides and the tie rule applies.
    team.MeineMannschaft = QStringLiteral("Team");
    AnalysisSnapshot s = AnalysisSnapshot::take(
        team,
        QStringLiteral(
            "https://www.sis-handball.de/Default.aspx?view=Mannschaft&Liga=001519505501509501000000000000000003100"),
        DataFile::path());
    if (!online)
        s.isConnected = [] { return false; };
    s.reportsInFlight = reportsInFlight;
    return s;
}

// Runs to the end; the time from the start to the statistics the window shows, in milliseconds, or -1.
double runOnce(AnalysisRun& run, AnalysisSnapshot s, ResultTexts* cells = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QObject::connect(&run, &AnalysisRun::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    if (!run.StartAnalyse(std::move(s)))
        return -1;
    loop.exec();
    if (!run.isDone())
        return -1;
    const ResultTexts out = SpielAufbereitung(run.results());
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (cells)
        *cells = out;
    return ms;
}

// Arguments: the stand-in's delay per answer in milliseconds, and the reports the run fetches at a time (1 is the
// run that waits for each report in turn). The four rows are meant to be read side by side.
void BM_OnlineRun(benchmark::State& state)
{
    const int delayMs = int(state.range(0));
    const int inFlight = int(state.range(1));
    for (auto _ : state) {
        PortalSim sim({QStringLiteral("--games"), QString::number(kGamesPerTeam), QStringLiteral("--fault"),
                       QStringLiteral("*=delay:%1").arg(delayMs)});
        if (!sim.isRunning()) {
            state.SkipWithError("the stand-in did not start");
            break;
        }
        DataHome home;
        if (!home.error.isEmpty()) {
            state.SkipWithError(home.error.constData());
            break;
        }
        AnalysisRun run;
        const double ms = runOnce(run, snapshot(home, true, inFlight));
        const int requests = int(sim.requestLog().size());
        const qsizetype games = run.results().arrSpiele.size();
        state.SetIterationTime(ms / 1000.0);
        state.counters["games"] = double(games);
        state.counters["requests"] = requests;
        // Requests of the run besides the online test and the team page, per analysed game.
        state.counters["requests_per_game"] = games ? double(requests - 2) / double(games) : 0;
        state.counters["latency_sum_ms"] = double(requests) * delayMs;
        state.counters["run_ms"] = ms;
        state.counters["run_over_latency"] = ms / (double(requests) * delayMs);
        state.counters["most_at_once"] = sim.mostAtOnce();
        if (!run.results().ErrorMsg.isEmpty())
            state.SkipWithError(run.results().ErrorMsg.toUtf8().constData());
    }
}
BENCHMARK(BM_OnlineRun)
    ->ArgNames({"delay_ms", "in_flight"})
    ->Args({50, 1})
    ->Args({50, 4})
    ->Args({200, 1})
    ->Args({200, 4})
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// A 200-game run (one team of a league with 200 games per team): the peak memory of the process, and the resident
// memory when a quarter and when all of the games were processed, so growth from game to game would show.
void BM_LongSeasonMemory(benchmark::State& state)
{
    for (auto _ : state) {
        PortalSim sim({QStringLiteral("--games"), QStringLiteral("200")});
        if (!sim.isRunning()) {
            state.SkipWithError("the stand-in did not start");
            break;
        }
        DataHome home;
        if (!home.error.isEmpty()) {
            state.SkipWithError(home.error.constData());
            break;
        }
        const double before = procStatusKb("VmRSS");
        AnalysisRun run;
        RunMemorySampler memory(run);
        const double ms = runOnce(run, snapshot(home, true));
        memory.stop();
        state.SetIterationTime(ms / 1000.0);
        state.counters["games"] = double(run.results().arrSpiele.size());
        state.counters["rss_before_kB"] = before;
        state.counters["rss_quarter_kB"] = memory.atQuarterKb();
        state.counters["rss_end_kB"] = memory.atEndKb();
        state.counters["peak_kB"] = procStatusKb("VmHWM");
        state.counters["most_at_once"] = sim.mostAtOnce();
        if (!run.results().ErrorMsg.isEmpty())
            state.SkipWithError(run.results().ErrorMsg.toUtf8().constData());
    }
}
BENCHMARK(BM_LongSeasonMemory)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OfflineReopen(benchmark::State& state)
{
    DataHome home;
    if (!home.error.isEmpty()) {
        state.SkipWithError(home.error.constData());
        return;
    }
    {
        PortalSim sim({QStringLiteral("--games"), QString::number(kGamesPerTeam)});
        if (!sim.isRunning()) {
            state.SkipWithError("the stand-in did not start");
            return;
        }
        AnalysisRun run;
        runOnce(run, snapshot(home, true));
    }
    qint64 games = 0;
    for (auto _ : state) {
        AnalysisRun run;
        ResultTexts cells;
        const double ms = runOnce(run, snapshot(home, false), &cells);
        state.SetIterationTime(ms / 1000.0);
        games = run.results().arrSpiele.size();
        benchmark::DoNotOptimize(cells);
    }
    state.counters["games"] = double(games);
}
BENCHMARK(BM_OfflineReopen)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// One stored row in autocommit, as a game line is written when no transaction is open, per journal mode.
void BM_AutocommitRow(benchmark::State& state)
{
    static const char* const modes[] = {"PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;",
                                        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;",
                                        "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"};
    static const char* const names[] = {"WAL, synchronous=NORMAL", "WAL, synchronous=FULL", "DELETE, synchronous=FULL"};
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench-XXXXXX"));
    Database db;
    if (!db.open(dir.filePath(QStringLiteral("t.db")), DataFile::applicationKey(), Database::OpenMode::Create) ||
        !db.exec(QString::fromLatin1(modes[state.range(0)])) ||
        !db.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a INTEGER, b TEXT)"))) {
        state.SkipWithError(db.lastError().toUtf8().constData());
        return;
    }
    qint64 i = 0;
    for (auto _ : state) {
        Statement insert = db.prepare(QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)"));
        insert.bind(1, ++i).bind(2, QStringLiteral("Zeile"));
        if (!insert.exec()) {
            state.SkipWithError(db.lastError().toUtf8().constData());
            break;
        }
    }
    state.SetLabel(names[state.range(0)]);
}
BENCHMARK(BM_AutocommitRow)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
