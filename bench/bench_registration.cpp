// Registering one team after another of a large league into one data file, as the team window does it: the team page
// import, then the analysis run of every played game. The file grows with each team; the time of the first and of
// the 30th registration shows whether a registration gets slower with every team already stored.
#include "analysis/AnalysisRun.h"
#include "analysis/AnalysisSnapshot.h"
#include "core/DBUpdate.h"
#include "core/DataFile.h"
#include "core/Database.h"
#include "core/MannschaftObj.h"
#include "import/PageReader.h"
#include "import/TeamPageImport.h"
#include "support/PortalSim.h"
#include "support/TempDataHome.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// 58 games per team make a league of 30 clubs (a double round robin); 47 of its rounds are played.
constexpr int kGamesPerTeam = 58;
constexpr int kTeams = 30;

QString sisTeamAddress(int index)
{
    return QStringLiteral("https://www.sis-handball.de/Default.aspx?view=Mannschaft&Liga="
                          "001519505501509501000000000000000003%1")
        .arg(100 + index);
}

// One registration; its wall time in milliseconds, or -1 with `error` set.
double registerTeam(Database& db, int index, QString& error, qsizetype& games)
{
    QElapsedTimer clock;
    clock.start();
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = idOf(Portal::Sis);
    team->lkFull = sisTeamAddress(index);
    PageReader reader(*team);
    TeamPageImport import(reader, db, team);
    import.LinkMannschaftsseite = TeamPageImport::teamPageAddress(*team);
    import.setClubChooser([](const QString&, const QStringList&, const QString&) { return qint64(-1);
});
if (const Result<QStringList> headers = import.GetHeaders(); !headers.ok()) {
    error = (headers.value + QStringList{headers.error}).join(u' ');
    return -1;
}

AnalysisRun run;
AnalysisSnapshot snapshot = AnalysisSnapshot::take(*team, import.LinkMannschaftsseite, DataFile::path());
snapshot.isConnected = [] { return true; };
QEventLoop loop;
QObject::connect(&run, &AnalysisRun::finished, &loop, &QEventLoop::quit);
QTimer::singleShot(600000, &loop, &QEventLoop::quit);
if (!run.StartAnalyse(std::move(snapshot))) {
    error = QStringLiteral("the run did not start");
    return -1;
}
loop.exec();
if (!run.isDone()) {
    error = QStringLiteral("the run did not end within ten minutes");
    return -1;
}
if (!run.results().ErrorMsg.isEmpty()) {
    error = run.results().ErrorMsg;
    return -1;
}
games = run.results().arrSpiele.size();
return double(clock.nsecsElapsed()) / 1e6;
} // namespace

void BM_ThirtyRegistrations(benchmark::State& state)
{
    for (auto _ : state) {
        PortalSim sim({QStringLiteral("--games"), QString::number(kGamesPerTeam)});
        if (!sim.isRunning()) {
            state.SkipWithError("the stand-in did not start");
            return;
        }
        TempDataHome home;
        Result<DataFile::Opened> opened = DataFile::openOrCreate(DataFile::path());
        if (!opened.value.db || !DBUpdate(*opened.value.db).Check().ok()) {
            state.SkipWithError("no data file");
            return;
        }
        QList<double> times;
        for (int i = 0; i < kTeams; ++i) {
            QString error;
            qsizetype games = 0;
            const double ms = registerTeam(*opened.value.db, i, error, games);
            if (ms < 0) {
                state.SkipWithError(qPrintable(QStringLiteral("team %1: %2").arg(i + 1).arg(error)));
                return;
            }
            times.append(ms);
            std::printf("registration %2d: %8.0f ms, %lld games\n", i + 1, ms, static_cast<long long>(games));
            std::fflush(stdout);
        }
        double total = 0;
        for (double ms : times)
            total += ms;
        state.SetIterationTime(total / 1000.0);
        state.counters["first_ms"] = times.first();
        state.counters["thirtieth_ms"] = times.last();
        state.counters["thirtieth_over_first"] = times.last() / times.first();
    }
}
BENCHMARK(BM_ThirtyRegistrations)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
