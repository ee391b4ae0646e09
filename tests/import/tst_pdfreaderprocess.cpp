// The report PDF read in the reader program (kaderblick-pdfreader) under its limits: the same report as read in this
// process, one kept reader for a season's reads, and for everything that can go wrong there (a PDF that inflates to
// gigabytes or keeps the reader busy for minutes, a reader that crashes, is killed, hangs or answers nonsense) the one
// unreadable result, with the next report read again. A cancel ends a reading at once. Each guard is shown on its
// own: the reading ends by it well before whatever else would have ended it. A reader ends with the program that
// started it, and a reader that cannot be started is told apart from a report that cannot be read.
#include "core/Http.h"
#include "import/H4aReportPdf.h"
#include "import/H4aReportStream.h"
#include "import/PdfReaderLimits.h"
#include "import/PdfReaderProcess.h"
#include "support/H4aReportFiles.h"
#include "support/PortalSim.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QString unreadable = "Der Spielbericht (PDF) ist nicht lesbar.";

// The report PDF the stand-in serves for a game, with `fault` on that route when given.
QByteArray standInPdf(const QString& game, const QString& fault = {})
{
    const QString route = "spo.handball4all.de/misc/sboPublicReports.php?sGID=" + game;
    PortalSim sim(fault.isEmpty() ? QStringList() : QStringList{"--fault", route + '=' + fault});
    if (!sim.isRunning())
        return {};
    return Http::get(QUrl("http://" + route)).body;
}

// Everything a reading gives, in one text: the error, or the game's values and every person of both sides.
QString described(const Result<H4aReport>& read)
{
    if (!read.error.isEmpty())
        return "error: " + read.error;
    const H4aReport& r = read.value;
    QStringList lines{r.game, r.date, r.time, r.result, r.halfTime};
    for (const H4aReport::Side* side : {&r.home, &r.guest}) {
        lines.append(side->team);
        for (const H4aReport::Person& p : side->persons)
            lines.append(QStringList{p.jersey, p.name, QString::number(p.goals), p.sevenMetres, p.warnings.join(','),
                                     p.suspensions.join(','), p.disqualifications.join(',')}
                             .join('|'));
    }
    return lines.join('\n');
}

// The fields of /proc/PID/stat after the process's name, or none once it is gone.
QList<QByteArray> statFields(pid_t pid)
{
    QFile file("/proc/" + QString::number(pid) + "/stat");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = file.readAll();
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ');
}

// Whether the process runs: a dead one whose parent has not collected it yet (a zombie) runs no more.
bool alive(pid_t pid)
{
    const QList<QByteArray> fields = pid > 0 ? statFields(pid) : QList<QByteArray>();
    return !fields.isEmpty() && fields.at(0) != "Z" && fields.at(0) != "X";
}

// The processor time a process has used so far, in milliseconds; -1 once it is gone.
qint64 cpuMs(pid_t pid)
{
    // utime and stime, in clock ticks, are the 12th and 13th fields after the name.
    const QList<QByteArray> fields = statFields(pid);
    if (fields.size() <= 12)
        return -1;
    return (fields.at(11).toLongLong() + fields.at(12).toLongLong()) * 1000 / ::sysconf(_SC_CLK_TCK);
}

// The memory of the reader program that its limit counts, in bytes (0 once it is gone): its data (heap and stacks),
// or under the sanitizers its resident memory (PdfReaderLimits::memoryBytes).
qint64 limitedMemory(pid_t pid)
{
    QFile file("/proc/" + QString::number(pid) + "/status");
    if (!file.open(QIODevice::ReadOnly))
        return 0;
#ifdef KB_SANITIZED
    const QByteArray field = "VmRSS:";
#else
    const QByteArray field = "VmData:";
#endif
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// Starts the reader of `reader` with a real report it reads: its process id, or 0 when that failed.
pid_t readerAtWork(PdfReaderProcess& reader)
{
    return reader.read(h4aReportFile("report-bhv-mvl-210312-2019-01.pdf")).error.isEmpty() ? reader.pid() : 0;
}

// Reads `pdf` with `reader` on a thread of its own while `watch` looks at the reader every few milliseconds; once it
// says false, the reading is cancelled. What the reading gave, or nothing when it went on for `limitMs`.
std::optional<Result<H4aReport>> readWatched(PdfReaderProcess& reader, const QByteArray& pdf,
                                             const std::function<bool()>& watch, int limitMs)
{
    const Http::CancelFlag cancel = std::make_shared<std::atomic_bool>(false);
    std::atomic_bool done{false};
    Result<H4aReport> read;
    std::thread reading([&] {
        read = reader.read(pdf, cancel);
        done = true;
    });
    const bool ended = QTest::qWaitFor(
        [&] {
            if (!watch())
                *cancel = true;
            return done.load();
        },
        limitMs);
    *cancel = true;
    reading.join();
    return ended ? std::optional<Result<H4aReport>>(read) : std::nullopt;
}

// A request of the reader as PdfReaderProcess sends it: the PDF's length, then the PDF.
QByteArray request(const QByteArray& pdf)
{
    return H4aReportStream::frameLength(quint32(pdf.size())) + pdf;
}

// The fake readers of failingReaderIsUnreadable stay this long after what they do, unless they are killed: a reading
// that ends well before has been ended by the program's own check.
constexpr int kFakeLingersS = 20;

} // namespace

class TestPdfReaderProcess : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void readsAsInProcess_data();
    void readsAsInProcess();
    void keptReaderReadsManyReports();
    void hostilePdfIsUnreadable_data();
    void hostilePdfIsUnreadable();
    void limitEndsTheReading_data();
    void limitEndsTheReading();
    void failingReaderIsUnreadable_data();
    void failingReaderIsUnreadable();
    void cancelEndsReadingAtOnce();
    void readerEndsWithItsProgram_data();
    void readerEndsWithItsProgram();
    void readerOfAProgramAlreadyGoneEndsAtOnce();
    void readerThatCannotStartIsToldApart_data();
    void readerThatCannotStartIsToldApart();
    void readerLookedForBesideTheProgramOnly();
};

void TestPdfReaderProcess::cleanup()
{
    PdfReaderProcess::setProgramOverride(KB_PDFREADER);
    PdfReaderProcess::setDeadlineOverride(0);
}

void TestPdfReaderProcess::readsAsInProcess_data()
{
    QTest::addColumn<QByteArray>("pdf");
    QTest::newRow("real report, Bremen") << h4aReportFile("report-bhv-mvl-210312-2019-01.pdf");
    QTest::newRow("real report, Barnim") << h4aReportFile("report-barnt-mbzl-221412-2023-10.pdf");
    QTest::newRow("stand-in report over a page break") << standInPdf("3300002");
    QTest::newRow("no PDF at all") << QByteArray("%PDF-1.4\nnothing here\n");
}

void TestPdfReaderProcess::readsAsInProcess()
{
    QFETCH(QByteArray, pdf);
    QVERIFY(!pdf.isEmpty());
    const Result<H4aReport> here = H4aReportPdf::read(pdf);
    PdfReaderProcess reader;
    const Result<H4aReport> there = reader.read(pdf);
    QCOMPARE(described(there), described(here));
    QCOMPARE(there.value.game, here.value.game);
    QCOMPARE(there.value.home.persons.size(), here.value.home.persons.size());
    QCOMPARE(there.value.guest.persons.size(), here.value.guest.persons.size());
    for (qsizetype i = 0; i < here.value.home.persons.size(); ++i) {
        const H4aReport::Person& a = there.value.home.persons.at(i);
        const H4aReport::Person& b = here.value.home.persons.at(i);
        QCOMPARE(a.jersey + '|' + a.name + '|' + QString::number(a.goals) + '|' + a.sevenMetres + '|' +
                     a.warnings.join(',') + '|' + a.suspensions.join(',') + '|' + a.disqualifications.join(','),
                 b.jersey + '|' + b.name + '|' + QString::number(b.goals) + '|' + b.sevenMetres + '|' +
                     b.warnings.join(',') + '|' + b.suspensions.join(',') + '|' + b.disqualifications.join(','));
    }
}

// A reader kept for a season reads report after report: its processor time is limited per report, never over its
// life. It reads until it has used more than one report may, and more than the limit would be with all of it counted
// (a real report takes some milliseconds, so this is hundreds of reports).
void TestPdfReaderProcess::keptReaderReadsManyReports()
{
    const QByteArray pdf = h4aReportFile("report-barnt-mbzl-221412-2023-10.pdf");
    const qint64 enoughMs = (PdfReaderLimits::processorSecondsPerReport + 2) * 1000;
    // Far more reads than it takes: the test's own end should the reading stop using time.
    constexpr int kMaxReads = 20000;
    pid_t pid = 0;
    {
        PdfReaderProcess reader;
        QCOMPARE(reader.read(pdf).error, QString());
        pid = reader.pid();
        QVERIFY(alive(pid));
        int reads = 1;
        for (qint64 used = cpuMs(pid); reads < kMaxReads && used < enoughMs; ++reads, used = cpuMs(pid)) {
            const Result<H4aReport> read = reader.read(pdf);
            // The same reader answered every read, and with the report.
            QVERIFY2(read.error.isEmpty() && reader.pid() == pid,
                     qPrintable(QString("read %1 failed after %2 ms of processor time: %3")
                                    .arg(reads + 1)
                                    .arg(used)
                                    .arg(read.error)));
        }
        QVERIFY2(cpuMs(pid) >= enoughMs,
                 qPrintable(QString("%1 reads took only %2 ms of processor time").arg(reads).arg(cpuMs(pid))));
    }
    // And it ends with its owner.
    QVERIFY(!alive(pid));
}

void TestPdfReaderProcess::hostilePdfIsUnreadable_data()
{
    QTest::addColumn<QString>("fault");
    // Read in this process, the first ran out of memory and ended the program; the second took half a minute.
    QTest::newRow("page text inflating to 4 GB") << "pdf-bomb";
    QTest::newRow("4 GB of compressed blanks") << "pdf-blanks";
}

void TestPdfReaderProcess::hostilePdfIsUnreadable()
{
    QFETCH(QString, fault);
    const QByteArray hostile = standInPdf("3300001", fault);
    QVERIFY(hostile.startsWith("%PDF-"));
    QVERIFY2(hostile.size() < 64 * 1024, qPrintable(QString::number(hostile.size())));
    const QByteArray good = h4aReportFile("report-bhv-mvl-210312-2019-01.pdf");

    PdfReaderProcess reader;
    QCOMPARE(reader.read(good).error, QString());
    const pid_t first = reader.pid();
    QCOMPARE(reader.read(hostile).error, unreadable);
    // The reader that took it on is gone; the next report gets a new one and is read.
    QVERIFY(!alive(first));
    QCOMPARE(reader.read(good).error, QString());
    QVERIFY(reader.pid() != first);
}

void TestPdfReaderProcess::limitEndsTheReading_data()
{
    QTest::addColumn<QString>("fault"); // the stand-in's hostile report
    QTest::addColumn<bool>("memory");   // the limit watched: memory, else processor time
    QTest::addColumn<qint64>("limit");  // in bytes or milliseconds
    QTest::addColumn<int>("waitMs");    // the test's own limit
#ifdef KB_SANITIZED
    // The reader looks at its resident memory every few milliseconds, so it may be seen a little over its limit.
    const qint64 memory = PdfReaderLimits::memoryBytes + 16 * 1024 * 1024;
#else
    const qint64 memory = PdfReaderLimits::memoryBytes;
#endif
    // A report that inflates to gigabytes ends its reader at its memory limit, within moments.
    QTest::newRow("page text inflating to 4 GB, memory") << "pdf-bomb" << true << memory << 60000;
    // Blanks that keep the reader busy for minutes, in little memory, end at its processor limit: the report's
    // seconds on top of what the reader had used, rounded up to the next second, and a second more.
    QTest::newRow("64 GB of compressed blanks, processor time")
        << "pdf-blanks:64" << false << qint64(PdfReaderLimits::processorSecondsPerReport + 2) * 1000 << 180000;
}

// A hostile report ends its reader at a limit, and the reader never takes more than that limit allows (the deadline,
// ten minutes away here, would have let it take gigabytes or read on for minutes). What the limit counts is looked
// at while the reader reads; should it pass the limit, the reading is cancelled and the test fails.
void TestPdfReaderProcess::limitEndsTheReading()
{
    QFETCH(QString, fault);
    QFETCH(bool, memory);
    QFETCH(qint64, limit);
    QFETCH(int, waitMs);
    PdfReaderProcess::setDeadlineOverride(600000);
    const QByteArray hostile = standInPdf("3300001", fault);
    QVERIFY(hostile.startsWith("%PDF-"));
    PdfReaderProcess reader;
    const pid_t pid = readerAtWork(reader);
    QVERIFY(alive(pid));
    qint64 most = 0;
    const std::optional<Result<H4aReport>> read = readWatched(
        reader, hostile,
        [&] {
            most = std::max(most, memory ? limitedMemory(pid) : cpuMs(pid));
            return most <= limit;
        },
        waitMs);
    QVERIFY2(read, qPrintable(QString("the reading went on for %1 s").arg(waitMs / 1000)));
    QVERIFY2(most <= limit, qPrintable(QString("the reader took %1 of %2, more than its limit allows (%3)")
                                           .arg(most)
                                           .arg(memory ? QString("memory (bytes)") : QString("processor time (ms)"))
                                           .arg(limit)));
    QCOMPARE(read->error, unreadable);
    // The reader died of it.
    QVERIFY(!alive(pid));
}

void TestPdfReaderProcess::failingReaderIsUnreadable_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("deadlineMs");
    // Each fake reader says it runs, as the real one does once it is loaded, so what it does next is a report's
    // doing; then it does its part and stays (exec sleep), so only the program's own check of what it did ends the
    // reading soon; the deadline is far away, but for the row that shows it.
    const QByteArray runs = "printf '" + QByteArray(1, H4aReportStream::kReady) + "'\n";
    const QByteArray linger = "exec sleep " + QByteArray::number(kFakeLingersS) + "\n";
    QTest::newRow("crashes") << runs + "kill -SEGV $$\n" << 60000;
    QTest::newRow("is killed") << runs + "kill -KILL $$\n" << 60000;
    QTest::newRow("ends at once") << runs + "exit 0\n" << 60000;
    QTest::newRow("fails") << runs + "exit 3\n" << 60000;
    QTest::newRow("answers nonsense") << runs + "head -c 4 >/dev/null; printf '\\000\\000\\000\\005hello'\n" + linger
                                      << 60000;
    QTest::newRow("answers more than it announced")
        << runs + "head -c 4 >/dev/null; printf '\\000\\000\\000\\002hello'\n" + linger << 60000;
    // One byte over the 4 MB an answer may have.
    QTest::newRow("announces more than an answer may have")
        << runs + "printf '\\000\\100\\000\\001'\n" + linger << 60000;
    QTest::newRow("hangs past the deadline") << runs + linger << 300;
    // Killed at the deadline before it said it runs (a start slowed down by a busy machine): no sign of a broken
    // installation.
    QTest::newRow("hangs before it runs") << linger << 300;
}

void TestPdfReaderProcess::failingReaderIsUnreadable()
{
    QFETCH(QByteArray, script);
    QFETCH(int, deadlineMs);
    QTemporaryDir dir;
    QFile program(dir.filePath("reader"));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\n" + script);
    program.close();
    QVERIFY(program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    PdfReaderProcess::setProgramOverride(program.fileName());
    PdfReaderProcess::setDeadlineOverride(deadlineMs);

    const QByteArray pdf = h4aReportFile("report-bhv-mvl-210312-2019-01.pdf");
    PdfReaderProcess reader;
    QElapsedTimer clock;
    clock.start();
    const Result<H4aReport> read = reader.read(pdf);
    const qint64 took = clock.elapsed();
    QCOMPARE(read.error, unreadable);
    QCOMPARE(read.value.game, QString());
    QCOMPARE(reader.pid(), pid_t(0));
    // The report's fault, not the installation's: the reading says so, and the next reading starts a reader.
    QCOMPARE(read.failure, Failure::Unreadable);
    QVERIFY(PdfReaderProcess::programReady());
    QVERIFY2(took < kFakeLingersS * 1000 / 2,
             qPrintable(QString("the reading ended after %1 ms, when the fake reader went away by itself").arg(took)));

    // The real reader in its place again, with the usual time: the same object reads the next report. Under the
    // 300 ms of the deadline rows a busy machine, or a sanitizer build, would make the real reading late.
    PdfReaderProcess::setProgramOverride(KB_PDFREADER);
    PdfReaderProcess::setDeadlineOverride(0);
    QCOMPARE(reader.read(pdf).error, QString());
}

void TestPdfReaderProcess::cancelEndsReadingAtOnce()
{
    // Far beyond the usual deadline, so only the cancel can end the reading within that usual one.
    PdfReaderProcess::setDeadlineOverride(60000);
    // Blanks enough to keep the reader busy far past its deadline.
    const QByteArray hostile = standInPdf("3300001", "pdf-blanks:64");
    QVERIFY(hostile.startsWith("%PDF-"));
    PdfReaderProcess reader;
    const pid_t pid = readerAtWork(reader);
    QVERIFY(alive(pid));
    const qint64 idle = cpuMs(pid);
    QVERIFY(idle >= 0);

    const Http::CancelFlag cancel = std::make_shared<std::atomic_bool>(false);
    std::atomic_bool done{false};
    Result<H4aReport> read;
    std::thread reading([&] {
        read = reader.read(hostile, cancel);
        done = true;
    });
    // A wait that gives up ends the test with the reading, which then ends at its deadline at the latest.
    const auto endReading = qScopeGuard([&] {
        *cancel = true;
        if (reading.joinable())
            reading.join();
    });
    // The reader is at work on the blanks.
    QTRY_VERIFY_WITH_TIMEOUT(cpuMs(pid) > idle + 100 || done, 20000);
    QVERIFY(!done);
    QElapsedTimer clock;
    clock.start();
    *cancel = true;
    QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
    const qint64 took = clock.elapsed();
    reading.join();
    // Ended by the cancel, not by the deadline that would have ended it otherwise.
    QVERIFY2(took < H4aReportPdf::maxMilliseconds, qPrintable(QString::number(took)));
    QCOMPARE(read.error, unreadable);
    QVERIFY(!alive(pid));
}

void TestPdfReaderProcess::readerEndsWithItsProgram_data()
{
    QTest::addColumn<bool>("busy");
    // Killed in the middle of a report that keeps its reader busy, which would otherwise read on until its
    // processor limit.
    QTest::newRow("reading a report") << true;
    // Killed while its reader waits for the rest of a report, which would otherwise wait for as long as the input
    // stays open.
    QTest::newRow("waiting for the rest of a report") << false;
}

// The program that started a reader is killed (SIGKILL: no destructor of its runs): the reader ends at once instead
// of reading on for nobody. The program here is a shell that starts the reader as Kaderblick does, naming itself.
void TestPdfReaderProcess::readerEndsWithItsProgram()
{
    QFETCH(bool, busy);
    QTemporaryDir dir;
    const QString input = dir.filePath("input");
    int writer = -1;
    const auto closeWriter = qScopeGuard([&writer] {
        if (writer >= 0)
            ::close(writer);
    });
    if (busy) {
        const QByteArray blanks = standInPdf("3300001", "pdf-blanks:64");
        QVERIFY(blanks.startsWith("%PDF-"));
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(request(blanks));
    } else {
        // Half a report, and the rest never comes while this test holds the other end open.
        QCOMPARE(::mkfifo(QFile::encodeName(input).constData(), 0600), 0);
        writer = ::open(QFile::encodeName(input).constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(writer >= 0);
        const QByteArray whole = request(h4aReportFile("report-bhv-mvl-210312-2019-01.pdf"));
        const QByteArray half = whole.left(8192);
        QCOMPARE(::write(writer, half.constData(), size_t(half.size())), ssize_t(half.size()));
    }

    QProcess program;
    program.start("sh", {"-c", "\"$0\" $$ <\"$1\" >/dev/null 2>&1 & echo $!; wait", KB_PDFREADER, input});
    QVERIFY(program.waitForStarted(10000));
    const auto endProgram = qScopeGuard([&program] {
        program.kill();
        program.waitForFinished(10000);
    });
    QVERIFY2(QTest::qWaitFor([&] { return program.canReadLine(); }, 20000), "the program started no reader");
    const pid_t reader = pid_t(program.readLine().trimmed().toLongLong());
    QVERIFY(reader > 0);
    const auto endReader = qScopeGuard([reader] {
        if (alive(reader))
            ::kill(reader, SIGKILL);
    });
    // At work on the report, or waiting for its rest with all that came read.
    if (busy) {
        QVERIFY2(QTest::qWaitFor([&] { return cpuMs(reader) > 100 || !alive(reader); }, 20000),
                 "the reader did not start on the report");
    } else {
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         int unread = -1;
                         return ::ioctl(writer, FIONREAD, &unread) == 0 && unread == 0;
                     },
                     20000),
                 "the reader did not read what came of the report");
    }
    QVERIFY(alive(reader));
    const qint64 usedMs = cpuMs(reader);

    QCOMPARE(::kill(pid_t(program.processId()), SIGKILL), 0);
    // The processor time it uses from here on, as last seen before it ended.
    qint64 usedAfterMs = 0;
    const bool ended = QTest::qWaitFor(
        [&] {
            usedAfterMs = std::max(usedAfterMs, cpuMs(reader) - usedMs);
            return !alive(reader);
        },
        20000);
    QVERIFY2(ended, "the reader outlived the program that started it by 20 s");
    // Ended with its program, not at its processor limit, which it would have read on to.
    QVERIFY2(
        usedAfterMs < 1000,
        qPrintable(QString("the reader read on for %1 ms of processor time after its program ended").arg(usedAfterMs)));
}

// A reader whose program ended before the reader could arrange to end with it ends at once by itself rather than
// wait for a request for a minute: it is no longer the child of the program it names.
void TestPdfReaderProcess::readerOfAProgramAlreadyGoneEndsAtOnce()
{
    QProcess gone;
    gone.start("true");
    QVERIFY(gone.waitForStarted(10000));
    const qint64 goneId = gone.processId();
    QVERIFY(gone.waitForFinished(10000));
    QVERIFY(goneId > 0);
    QProcess reader;
    reader.start(KB_PDFREADER, {QString::number(goneId)});
    QVERIFY(reader.waitForStarted(10000));
    // Its input stays open: without the check it would wait there for its idle minute.
    QVERIFY2(reader.waitForFinished(20000), "the reader of a program that is gone waited for a request for 20 s");
    QCOMPARE(reader.exitStatus(), QProcess::NormalExit);
    QCOMPARE(reader.exitCode(), 0);
}

void TestPdfReaderProcess::readerThatCannotStartIsToldApart_data()
{
    QTest::addColumn<QByteArray>("content"); // of the file in the reader's place; none for no file
    QTest::addColumn<bool>("executable");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("not executable") << QByteArray("#!/bin/sh\nexec sleep 20\n") << false;
    QTest::newRow("cut short in a partial copy") << QByteArray("\177ELF\002\001\001") << true;
    // Started by the system, dead before it runs: in the system's loader, or for a library that is not there.
    QFile reader(KB_PDFREADER);
    QVERIFY(reader.open(QIODevice::ReadOnly));
    // Its first block: the system loads its header and the loader dies in what is missing.
    QTest::newRow("cut short after its header") << reader.read(4096) << true;
    QTest::newRow("dies before it runs") << QByteArray("#!/bin/sh\nkill -SEGV $$\n") << true;
    QTest::newRow("a library missing") << QByteArray("#!/bin/sh\nexit 127\n") << true;
}

// A reader program that is missing or cannot be started (a packaging mistake, a partial copy) is no report's fault:
// the reading gives no report and says so itself, with a message that names the program and the folder it belongs
// in; every later reading says the same at once, without a start, and programReady tells it before any. With the
// reader back, reports are read again.
void TestPdfReaderProcess::readerThatCannotStartIsToldApart()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, executable);
    QTemporaryDir dir;
    const QString path = dir.filePath("kaderblick-pdfreader");
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner |
                                    (executable ? QFile::ExeOwner : QFile::Permissions())));
    }
    QVERIFY(PdfReaderProcess::programReady());
    PdfReaderProcess::setProgramOverride(path);
    const QByteArray pdf = h4aReportFile("report-bhv-mvl-210312-2019-01.pdf");
    const QString missing =
        "Die Installation von Kaderblick ist unvollständig: Das Programm kaderblick-pdfreader, das die Spielberichte "
        "von Handball4All liest, fehlt in " +
        dir.path() +
        " oder lässt sich nicht starten. Bitte installiere Kaderblick erneut. Die Spiele ohne Spielbericht werden "
        "beim nächsten Öffnen gelesen.";
    PdfReaderProcess reader;
    const Result<H4aReport> read = reader.read(pdf);
    QCOMPARE(read.failure, Failure::NoReader);
    QCOMPARE(read.error, missing);
    QCOMPARE(reader.pid(), pid_t(0));
    QVERIFY(!PdfReaderProcess::programReady());
    QCOMPARE(PdfReaderProcess::programMissing(), missing);
    // A later reading, by another reader, fails with the same failure of its own.
    PdfReaderProcess later;
    const Result<H4aReport> again = later.read(pdf);
    QCOMPARE(again.failure, Failure::NoReader);
    QCOMPARE(again.error, missing);
    QCOMPARE(later.pid(), pid_t(0));

    PdfReaderProcess::setProgramOverride(KB_PDFREADER);
    QVERIFY(PdfReaderProcess::programReady());
    QCOMPARE(reader.read(pdf).error, QString());
}

// The program looks for its reader where it is installed, beside itself, and nowhere else: not in the build it comes
// from. This test runs from a folder without one, so no reader is found, though the build's lies one folder up.
void TestPdfReaderProcess::readerLookedForBesideTheProgramOnly()
{
    PdfReaderProcess::setProgramOverride({});
    QCOMPARE(PdfReaderProcess::program(), QCoreApplication::applicationDirPath() + "/kaderblick-pdfreader");
    QVERIFY(!QFile::exists(PdfReaderProcess::program()));
    QVERIFY(QFile::exists(KB_PDFREADER));
    QVERIFY(!PdfReaderProcess::programReady());
    PdfReaderProcess reader;
    QCOMPARE(reader.read(h4aReportFile("report-bhv-mvl-210312-2019-01.pdf")).failure, Failure::NoReader);
    QCOMPARE(reader.pid(), pid_t(0));
}

QTEST_MAIN(TestPdfReaderProcess)
#include "tst_pdfreaderprocess.moc"
