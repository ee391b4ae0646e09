// Handball4All report PDFs read by the program itself: the conversion time per report in the reader program, the
// way the program reads them (median over the two real reports of tests/data/h4a-reports and a report PDF of the
// stand-in), and the analysis run of a 30-game Handball4All season through the stand-in's PDFs with 50 and 200 ms
// per answer, four reports at a time, against the sum of those latencies, with the peak memory and the resident
// memory after a quarter and at the end of the games.
#include "analysis/AnalysisRun.h"
#include "analysis/AnalysisSnapshot.h"
#include "core/DBUpdate.h"
#include "core/DataFile.h"
#include "core/Database.h"
#include "core/Http.h"
#include "import/H4aReportPdf.h"
#include "import/PdfReaderProcess.h"
#include "support/AnalysisFixture.h"
#include "support/PortalSim.h"
#include "support/TempDataHome.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <numeric>

namespace {

constexpr int kGamesPerTeam = 37; // 37 rounds, of which the last 7 are not played yet: 30 played games

QByteArray realReport(const char* name)
{
    QFile file(QStringLiteral(KB_TEST_DATA "/h4a-reports/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The stand-in's report PDF of its first Handball4All game whose guest list runs over a page break.
QByteArray standInReport()
{
    PortalSim sim;
    if (!sim.isRunning())
        return {};
    return Http::get(QUrl(QStringLiteral("http://spo.handball4all.de/misc/sboPublicReports.php?sGID=3300002"))).body;
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

// One iteration reads each of the three reports 25 times the program's way, in the kept reader program
// (PdfReaderProcess), and 25 times in this process; the counters give the median per report and over all for the
// reader program, the median in this process, and a first reading that includes the start of the reader program.
void BM_ReadReport(benchmark::State& state)
{
    const QList<QPair<const char*, QByteArray>> reports = {
        {"real_bhv", realReport("report-bhv-mvl-210312-2019-01.pdf")},
        {"real_barnt", realReport("report-barnt-mbzl-221412-2023-10.pdf")},
        {"stand_in", standInReport()}};
    for (const auto& [name, bytes] : reports) {
        if (bytes.isEmpty()) {
            state.SkipWithError("a report PDF is missing");
            return;
        }
    }
    for (auto _ : state) {
        QList<double> all;
        QList<double> inProcess;
        QElapsedTimer first;
        first.start();
        PdfReaderProcess reader;
        if (reader.read(reports.first().second).error.isEmpty())
            state.counters["first_with_start_ms"] = double(first.nsecsElapsed()) / 1e6;
        for (const auto& [name, bytes] : reports) {
            QList<double> times;
            for (int i = 0; i < 25; ++i) {
                QElapsedTimer clock;
                clock.start();
                const Result<H4aReport> read = reader.read(bytes);
                times.append(double(clock.nsecsElapsed()) / 1e6);
                if (!read.error.isEmpty() || read.value.home.persons.isEmpty()) {
                    state.SkipWithError("a report could not be read");
                    return;
                }
                clock.start();
                const Result<H4aReport> here = H4aReportPdf::read(bytes);
                inProcess.append(double(clock.nsecsElapsed()) / 1e6);
                if (!here.error.isEmpty()) {
                    state.SkipWithError("a report could not be read in this process");
                    return;
                }
            }
            state.counters[QByteArray(name).append("_median_ms").constData()] = median(times);
            all += times;
        }
        state.counters["median_ms"] = median(all);
        state.counters["in_process_median_ms"] = median(inProcess);
        // The time per report in the reader program, the way the program reads.
        state.SetIterationTime(std::accumulate(all.begin(), all.end(), 0.0) / 1000.0 / double(all.size()));
    }
}
BENCHMARK(BM_ReadReport)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Runs to the end; the wall time in milliseconds, or -1.
double runOnce(AnalysisRun& run, AnalysisSnapshot s)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QObject::connect(&run, &AnalysisRun::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(300000, &loop, &QEventLoop::quit);
    if (!run.StartAnalyse(std::move(s)))
        return -1;
    loop.exec();
    return run.isDone() ? double(clock.nsecsElapsed()) / 1e6 : -1;
}

// Argument: the stand-in's delay per answer in milliseconds. The stand-in's Handball4All demo team is registered
// (team page, no delay), then its season is analysed with the delay on every report PDF.
void BM_PdfSeason(benchmark::State& state)
{
    const int delayMs = int(state.range(0));
    for (auto _ : state) {
        TempDataHome home;
        PortalSim sim({QStringLiteral("--games"), QString::number(kGamesPerTeam), QStringLiteral("--fault"),
                       QStringLiteral("spo.handball4all.de/misc=delay:%1").arg(delayMs)});
        if (!sim.isRunning()) {
            state.SkipWithError("the stand-in did not start");
            break;
        }
        std::unique_ptr<Database> db = DataFile::openOrCreate(DataFile::path()).value.db;
        if (!db || !DBUpdate(*db).Check().ok()) {
            state.SkipWithError("no data file");
            break;
        }
        QString failure;
        AnalysisSnapshot snapshot = AnalysisFixture::registerDemoTeam(*db, sim, PortalSim::H4a, failure);
        if (!failure.isEmpty()) {
            state.SkipWithError("the team could not be registered");
            break;
        }
        snapshot.reportsInFlight = 4;

        const qsizetype before = sim.requestLog().size();
        const double rssBefore = procStatusKb("VmRSS");
        AnalysisRun run;
        RunMemorySampler memory(run);
        const double ms = runOnce(run, snapshot);
        memory.stop();
        int reports = 0;
        const QList<PortalSim::Request> log = sim.requestLog();
        for (qsizetype i = before; i < log.size(); ++i)
            reports += log.at(i).pathAndQuery.startsWith(QStringLiteral("/misc/sboPublicReports.php")) ? 1 : 0;
        const double latencies = double(reports) * delayMs;
        state.SetIterationTime(ms / 1000.0);
        state.counters["games"] = double(run.results().arrSpiele.size());
        state.counters["report_pdfs"] = reports;
        state.counters["latency_sum_ms"] = latencies;
        state.counters["run_ms"] = ms;
        state.counters["run_over_latency"] = latencies > 0 ? ms / latencies : 0;
        state.counters["most_at_once"] = sim.mostAtOnce();
        state.counters["rss_before_kB"] = rssBefore;
        state.counters["rss_quarter_kB"] = memory.atQuarterKb();
        state.counters["rss_end_kB"] = memory.atEndKb();
        state.counters["peak_kB"] = procStatusKb("VmHWM");
        if (!run.results().ErrorMsg.isEmpty())
            state.SkipWithError(run.results().ErrorMsg.toUtf8().constData());
        if (!run.results().unreadReports.isEmpty())
            state.SkipWithError("a report PDF could not be read");
    }
}
BENCHMARK(BM_PdfSeason)
    ->ArgNames({"delay_ms"})
    ->Arg(50)
    ->Arg(200)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
