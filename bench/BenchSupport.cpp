/*
 * Reads memory figures from /proc/self/status, samples them on a timer while a run proceeds, and
 * sets up Qt before the benchmarks run.
 */
#include "BenchSupport.h"

#include "analysis/AnalysisRun.h"
#include "import/PdfReaderProcess.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>

double procStatusKb(const QByteArray& field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

RunMemorySampler::RunMemorySampler(const AnalysisRun& run)
{
    // The lambda holds run by reference, so run must outlive the sampler, and ticks come only
    // while an event loop runs.
    QObject::connect(&m_timer, &QTimer::timeout, [this, &run] {
        const qint64 n = run.SpielNr();
        const qint64 total = run.SpielGesamt();
        // The quarter figure is taken once; the end figure is overwritten on each tick from total
        // - 1 on, so the last tick wins: for 200 games, at 50 and 199.
        if (total > 0 && m_atQuarter == 0 && n >= total / 4)
            m_atQuarter = procStatusKb("VmRSS");
        if (total > 0 && n >= total - 1)
            m_atEnd = procStatusKb("VmRSS");
    });
    m_timer.start(5);
}

int runBenchmarks(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The program looks for its report reader beside itself; a benchmark, away from it, names the one of its build.
    PdfReaderProcess::setProgramOverride(QStringLiteral(KB_PDFREADER));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
