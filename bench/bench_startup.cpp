// Time from process start to the team list window painted, for a first start (the data file is created) and for a
// later start (the file exists). Each measurement is a fresh process: this program starts itself as a child that
// runs the real start-up, waits for the first paint of the team list window and prints the time since its own
// process start.
#include "ui/App.h"
#include "ui/Dialogs.h"
#include "ui/teamlist/wMain.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <ctime>
#include <unistd.h>

namespace {

// Seconds since boot at which this process started, from /proc/self/stat.
double processStartSeconds()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.value(19).toDouble() / double(sysconf(_SC_CLK_TCK));
}

double nowSinceBoot()
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == wMain::instance()) {
            std::printf("%.3f\n", (nowSinceBoot() - processStartSeconds()) * 1000.0);
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
};

int runChild(int argc, char** argv)
{
    App app(argc, argv);
    FirstPaint watcher;
    app.installEventFilter(&watcher);
    if (!app.Event_Open())
        return 1;
    return app.exec();
}

double startOnce(const QString& dataHome)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The online test must not delay the first paint; a stand-in that never answers proves it.
    env.insert(QStringLiteral("KADERBLICK_REDIRECT"), QStringLiteral("127.0.0.1:9"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
    child.waitForFinished(30000);
    return child.readAllStandardOutput().trimmed().toDouble();
}

void BM_FirstStart(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir home;
        state.SetIterationTime(startOnce(home.path()) / 1000.0);
    }
}

void BM_LaterStart(benchmark::State& state)
{
    QTemporaryDir home;
    startOnce(home.path());
    for (auto _ : state)
        state.SetIterationTime(startOnce(home.path()) / 1000.0);
}

BENCHMARK(BM_FirstStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LaterStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);
    return runBenchmarks(argc, argv);
}
