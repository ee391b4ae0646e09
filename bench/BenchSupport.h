// Pieces every bench of the analysis run needs alike: the process's memory figures, the resident memory sampled
// while a run processes its games, and the main function that starts Qt before the benchmarks.
#pragma once

#include <QByteArray>
#include <QTimer>

class AnalysisRun;

// A kB figure of /proc/self/status ("VmRSS", "VmHWM"); 0 where there is none.
double procStatusKb(const QByteArray& field);

// Samples the resident memory every 5 ms while the run goes on: once a quarter and once all but the last of its
// games were processed, so growth from game to game would show. Sampling starts on construction.
class RunMemorySampler
{
public:
    explicit RunMemorySampler(const AnalysisRun& run);
    void stop() { m_timer.stop(); }
    double atQuarterKb() const { return m_atQuarter; }
    double atEndKb() const { return m_atEnd; }

private:
    QTimer m_timer;
    double m_atQuarter = 0;
    double m_atEnd = 0;
};

// Starts a QCoreApplication, names the report reader program of this build, then runs the benchmarks named on the
// command line.
int runBenchmarks(int argc, char** argv);
