// The stand-in a test starts (support/PortalSim) ends with that test: after a check that failed, while the test goes
// on with its next function, and when the test crashes or is killed before any destructor of it can run. A stand-in
// left behind would hold its port and serve nobody. Each row runs a test of its own, this program started again as a
// child that starts a stand-in, says the stand-in's process id and then fails, crashes or waits to be killed.
#include "support/PortalSim.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

namespace {

const char* const kChildVariable = "KB_PORTALSIM_CHILD";

// Whether the process runs: one that died and waits to be collected (a zombie) runs no more.
bool alive(qint64 pid)
{
    QFile file("/proc/" + QString::number(pid) + "/stat");
    if (pid <= 0 || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = file.readAll();
    const QByteArray state = stat.mid(stat.lastIndexOf(')') + 2, 1);
    return state != "Z" && state != "X";
}

void say(const QByteArray& line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The child's test: a check fails while its stand-in runs, and the next function waits to be killed.
class ChildTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failsWithItsStandIn()
    {
        PortalSim sim;
        QVERIFY(sim.isRunning());
        say("stand-in " + QByteArray::number(sim.processId()));
        QVERIFY2(false, "a check that fails");
    }
    void goesOn()
    {
        say("going on");
        QTest::qWait(60000);
    }
};

// The child of the rows that end without the test's destructors: it starts a stand-in, says its id, and then crashes
// or waits to be killed.
int runChild(const QByteArray& how)
{
    PortalSim sim;
    if (!sim.isRunning())
        return 2;
    say("stand-in " + QByteArray::number(sim.processId()));
    if (how == "crash") {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        // As the system ends a program that crashes, whatever handler a sanitizer has put in its place.
        std::signal(SIGSEGV, SIG_DFL);
        std::raise(SIGSEGV);
    }
    QTest::qWait(60000);
    return 0;
}

} // namespace

class TestPortalSim : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void endsWithItsTest_data();
    void endsWithItsTest();
};

void TestPortalSim::endsWithItsTest_data()
{
    QTest::addColumn<QByteArray>("how");
    QTest::newRow("a failed check") << QByteArray("fail");
    QTest::newRow("a crash") << QByteArray("crash");
    QTest::newRow("killed") << QByteArray("kill");
}

void TestPortalSim::endsWithItsTest()
{
    QFETCH(QByteArray, how);
    // The child's temporary folders (its stand-in's logs) go into one of this test's: a child that crashes or is
    // killed removes nothing, and this one is removed with the function whatever the child left in it.
    QTemporaryDir childTemp;
    QVERIFY(childTemp.isValid());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), QString::fromLatin1(how));
    env.insert(QStringLiteral("TMPDIR"), childTemp.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted(10000));
    const auto endChild = qScopeGuard([&child] {
        child.kill();
        child.waitForFinished(10000);
    });

    QByteArray said;
    qint64 standIn = 0;
    bool goingOn = false;
    const auto hear = [&] {
        said += child.readAllStandardOutput();
        for (const QByteArray& line : said.split('\n')) {
            if (line.startsWith("stand-in "))
                standIn = line.mid(9).toLongLong();
            goingOn = goingOn || line == "going on";
        }
    };
    QTRY_VERIFY2_WITH_TIMEOUT((hear(), standIn > 0), said.constData(), 30000);
    const auto endStandIn = qScopeGuard([standIn] {
        if (alive(standIn))
            ::kill(pid_t(standIn), SIGKILL);
    });
    if (how == "fail") {
        // Its test goes on, and its stand-in has ended with the function that failed.
        QTRY_VERIFY2_WITH_TIMEOUT((hear(), goingOn), said.constData(), 30000);
        QVERIFY(child.state() == QProcess::Running);
        QVERIFY(!alive(standIn));
        return;
    }
    if (how == "kill")
        QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
    // It may have ended while its output was read.
    QVERIFY(child.state() == QProcess::NotRunning || child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QTRY_VERIFY2_WITH_TIMEOUT(!alive(standIn), "the stand-in outlived its test by 20 s", 20000);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray how = qgetenv(kChildVariable);
    if (how == "fail") {
        ChildTest child;
        return QTest::qExec(&child, QStringList{QString::fromLatin1(argv[0])});
    }
    if (!how.isEmpty())
        return runChild(how);
    TestPortalSim test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_portalsim.moc"
