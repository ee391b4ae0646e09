// The report PDF read in the reader program (kaderblick-pdfreader) under its limits: the same report as read in this
// process, one kept reader for a season's reads, and for everything that can go wrong there (a PDF that inflates to
// gigabytes or keeps the reader busy for minutes, a reader that crashes, is killed, hangs or answers nonsense) the one
// unreadable result, with the next report read again. A cancel ends a reading at once. A reader that cannot be
// started is told apart from a report that cannot be read.
#include "core/Http.h"
#include "import/H4aReportPdf.h"
#include "import/PdfReaderProcess.h"
#include "support/H4aReportFiles.h"
#include "support/PortalSim.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <signal.h>
#include <thread>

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
QString described(const H4aReportPdf::Read& read)
{
    if (!read.error.isEmpty())
        return "error: " + read.error;
    const H4aReport& r = read.report;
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

bool alive(pid_t pid)
{
    return pid > 0 && QFile::exists("/proc/" + QString::number(pid));
}

// The processor time a process has used so far, in clock ticks.
qint64 cpuTicks(pid_t pid)
{
    QFile file("/proc/" + QString::number(pid) + "/stat");
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = file.readAll();
    // The fields after the name in parentheses; utime and stime are the 12th and 13th of them.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : -1;
}

} // namespace

class TestPdfReaderProcess : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void readsAsInProcess_data();
    void readsAsInProcess();
    void oneReaderForManyReads();
    void hostilePdfIsUnreadable_data();
    void hostilePdfIsUnreadable();
    void failingReaderIsUnreadable_data();
    void failingReaderIsUnreadable();
    void cancelEndsReadingAtOnce();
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
    const H4aReportPdf::Read here = H4aReportPdf::read(pdf);
    PdfReaderProcess reader;
    const H4aReportPdf::Read there = reader.read(pdf);
    QCOMPARE(described(there), described(here));
    QCOMPARE(there.report.game, here.report.game);
    QCOMPARE(there.report.home.persons.size(), here.report.home.persons.size());
    QCOMPARE(there.report.guest.persons.size(), here.report.guest.persons.size());
    for (qsizetype i = 0; i < here.report.home.persons.size(); ++i) {
        const H4aReport::Person& a = there.report.home.persons.at(i);
        const H4aReport::Person& b = here.report.home.persons.at(i);
        QCOMPARE(a.jersey + '|' + a.name + '|' + QString::number(a.goals) + '|' + a.sevenMetres + '|' +
                     a.warnings.join(',') + '|' + a.suspensions.join(',') + '|' + a.disqualifications.join(','),
                 b.jersey + '|' + b.name + '|' + QString::number(b.goals) + '|' + b.sevenMetres + '|' +
                     b.warnings.join(',') + '|' + b.suspensions.join(',') + '|' + b.disqualifications.join(','));
    }
}

void TestPdfReaderProcess::oneReaderForManyReads()
{
    const QByteArray pdf = h4aReportFile("report-barnt-mbzl-221412-2023-10.pdf");
    pid_t pid = 0;
    {
        PdfReaderProcess reader;
        QCOMPARE(reader.read(pdf).error, QString());
        pid = reader.pid();
        QVERIFY(alive(pid));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(reader.read(pdf).error, QString());
        // The same reader answered every read.
        QCOMPARE(reader.pid(), pid);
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

void TestPdfReaderProcess::failingReaderIsUnreadable_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("deadlineMs"); // 0: the usual one
    QTest::newRow("crashes") << QByteArray("kill -SEGV $$\n") << 0;
    QTest::newRow("is killed") << QByteArray("kill -KILL $$\n") << 0;
    QTest::newRow("ends at once") << QByteArray("exit 0\n") << 0;
    QTest::newRow("fails") << QByteArray("exit 3\n") << 0;
    QTest::newRow("answers nonsense") << QByteArray("head -c 4 >/dev/null; printf '\\000\\000\\000\\005hello'\n") << 0;
    QTest::newRow("answers more than it announced")
        << QByteArray("head -c 4 >/dev/null; printf '\\000\\000\\000\\002hello'; sleep 30\n") << 0;
    QTest::newRow("announces too much") << QByteArray("printf '\\177\\377\\377\\377'; sleep 30\n") << 0;
    QTest::newRow("hangs past the deadline") << QByteArray("exec sleep 30\n") << 300;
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
    const H4aReportPdf::Read read = reader.read(pdf);
    QCOMPARE(read.error, unreadable);
    QCOMPARE(read.report.game, QString());
    QCOMPARE(reader.pid(), pid_t(0));

    // The real reader in its place again: the same object reads the next report.
    PdfReaderProcess::setProgramOverride(KB_PDFREADER);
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
    QCOMPARE(reader.read(h4aReportFile("report-bhv-mvl-210312-2019-01.pdf")).error, QString());
    const pid_t pid = reader.pid();
    const qint64 idle = cpuTicks(pid);
    QVERIFY(idle >= 0);

    const Http::CancelFlag cancel = std::make_shared<std::atomic_bool>(false);
    std::atomic_bool done{false};
    H4aReportPdf::Read read;
    std::thread reading([&] {
        read = reader.read(hostile, cancel);
        done = true;
    });
    // The reader is at work on the blanks.
    QTRY_VERIFY_WITH_TIMEOUT(cpuTicks(pid) > idle + 10 || done, 20000);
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

void TestPdfReaderProcess::readerThatCannotStartIsToldApart_data()
{
    QTest::addColumn<QByteArray>("content"); // of the file in the reader's place; none for no file
    QTest::addColumn<bool>("executable");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("not executable") << QByteArray("#!/bin/sh\nexec sleep 20\n") << false;
    QTest::newRow("cut short in a partial copy") << QByteArray("\177ELF\002\001\001") << true;
}

// A reader program that is missing or cannot be started (a packaging mistake, a partial copy) is no report's fault:
// the reading gives no report, and programReady tells the case apart, with a message that names the program and the
// folder it belongs in. With the reader back, reports are read again.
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
    PdfReaderProcess reader;
    QVERIFY(!reader.read(pdf).error.isEmpty());
    QCOMPARE(reader.pid(), pid_t(0));
    QVERIFY(!PdfReaderProcess::programReady());
    QCOMPARE(PdfReaderProcess::programMissing(),
             "Die Installation von Kaderblick ist unvollständig: Das Programm kaderblick-pdfreader, das die "
             "Spielberichte von Handball4All liest, fehlt in " +
                 dir.path() +
                 " oder lässt sich nicht starten. Bitte installiere Kaderblick erneut. Die Spiele ohne Spielbericht "
                 "werden beim nächsten Öffnen gelesen.");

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
    QVERIFY(!reader.read(h4aReportFile("report-bhv-mvl-210312-2019-01.pdf")).error.isEmpty());
    QCOMPARE(reader.pid(), pid_t(0));
}

QTEST_MAIN(TestPdfReaderProcess)
#include "tst_pdfreaderprocess.moc"
