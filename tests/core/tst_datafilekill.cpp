// The data file against other processes: a first start killed without warning at whatever moment leaves a folder in
// which the next start finds a working file, the lock keeps a second program off the data while the first runs and
// is taken over once that program was killed, and the copy a killed program read its file from is removed by the
// next start. Child processes are this executable in a child mode.
#include "core/DBUpdate.h"
#include "core/DataFile.h"
#include "core/Database.h"
#include "support/EnvScope.h"
#include "support/RecordingDialogs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

const char* const kFirstStartChild = "KB_FIRSTSTART_CHILD_ROOT";
const char* const kLockChild = "KB_LOCK_CHILD_FILE";
const char* const kReaderChild = "KB_READER_CHILD_FILE";

QString dataFileIn(const QString& root, int number)
{
    return root + u'/' + QString::number(number) + QStringLiteral("/QX-Kaderblick.db");
}

// First starts one after another, each in a folder of its own, as the program makes its file: create it, then bring
// its schema up to date. Reports each finished start.
int runFirstStarts(const QString& root)
{
    for (int i = 1;; ++i) {
        Result<DataFile::Opened> opened = DataFile::openOrCreate(dataFileIn(root, i));
        if (!opened.value.db || !DBUpdate(*opened.value.db).Check().ok())
            return 2;
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
}

// Holds the lock as the program does, until its input ends.
int runLockHolder(const QString& path)
{
    Result<std::unique_ptr<QLockFile>> locked = DataFile::lock(path);
    if (!locked.value)
        return 2;
    std::printf("locked\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}

// Reads the file as a program does that may not write it, from a copy, until its input ends.
int runReader(const QString& path)
{
    Result<DataFile::Opened> opened = DataFile::openForReading(path, QStringLiteral("Die Datei ist schreibgeschützt."));
    if (!opened.ok() || !opened.value.copy)
        return 2;
    std::printf("reading\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}

// A data file at `path` whose last row the write-ahead log alone holds, as long as the connection returned lives.
std::unique_ptr<Database> fileWithLoggedRow(const QString& path)
{
    Result<DataFile::Opened> opened = DataFile::openOrCreate(path);
    if (!opened.ok() || !opened.value.db->exec("PRAGMA wal_autocheckpoint=0; CREATE TABLE `t` (`x`); INSERT INTO `t` "
                                               "VALUES (1);"))
        return nullptr;
    return std::move(opened.value.db);
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QStringList copiesIn(const QString& folder)
{
    return QDir(folder).entryList({"kaderblick-copy-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
}

void startChild(QProcess& child, const char* variable, const QString& value)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(variable), value);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
}

void killChild(QProcess& child)
{
    ::kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
}

} // namespace

class TestDataFileKill : public QObject
{
    Q_OBJECT

private slots:
    void killedFirstStartLeavesWorkingFile_data();
    void killedFirstStartLeavesWorkingFile();
    void secondProgramIsKeptOff();
    void lockOfKilledProgramIsTakenOver();
    void copyOfKilledReaderIsRemoved_data();
    void copyOfKilledReaderIsRemoved();
};

void TestDataFileKill::killedFirstStartLeavesWorkingFile_data()
{
    // How long after its first finished start the child is killed. A first start takes tens of milliseconds, most of
    // it waiting for the disk, so each row stops the next start at another moment of its making; the delay is the
    // moment of the kill, not a wait for a result.
    QTest::addColumn<int>("delayMs");
    for (int delay : {0, 2, 5, 10, 15, 20, 30, 45, 60, 80})
        QTest::newRow(qPrintable(QStringLiteral("%1 ms").arg(delay))) << delay;
}

void TestDataFileKill::killedFirstStartLeavesWorkingFile()
{
    QFETCH(int, delayMs);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QProcess child;
    startChild(child, kFirstStartChild, root.path());
    QVERIFY(child.waitForStarted(10000));
    QVERIFY2(child.waitForReadyRead(10000), "the child reported no first start");
    QThread::usleep(1000 * ulong(delayMs));
    killChild(child);
    if (QTest::currentTestFailed())
        return;

    // Every folder the child reached, the one it was killed in included, starts into a working file.
    RecordingDialogs dialogs;
    const QStringList folders = QDir(root.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QVERIFY(!folders.isEmpty());
    for (const QString& folder : folders) {
        const QString path = dataFileIn(root.path(), folder.toInt());
        Result<DataFile::Opened> opened = DataFile::openOrCreate(path);
        QVERIFY2(opened.value.db, qPrintable(folder + u' ' + opened.error));
        QVERIFY2(DBUpdate(*opened.value.db).Check().ok(), qPrintable(folder));
        Statement insert = opened.value.db->prepare("INSERT INTO `tSpieler` (`Name`, `NameAlternative`) VALUES (?, ?)");
        insert.bind(1, QString("Müller, Anna")).bind(2, QString("Anna"));
        QVERIFY2(insert.exec(), qPrintable(folder + u' ' + opened.value.db->lastError()));
        Statement check = opened.value.db->prepare("PRAGMA integrity_check");
        QVERIFY(check.next());
        QCOMPARE(check.text(0), QString("ok"));
        QVERIFY2(!QFile::exists(DataFile::temporaryPath(path)), qPrintable(folder));
    }
    QCOMPARE(dialogs.messages(), QStringList());
}

void TestDataFileKill::secondProgramIsKeptOff()
{
    QTemporaryDir root;
    const QString path = root.path() + "/QX-Kaderblick.db";
    QProcess child;
    startChild(child, kLockChild, path);
    QVERIFY(child.waitForStarted(10000));
    QVERIFY(child.waitForReadyRead(10000));
    QCOMPARE(child.readLine(), QByteArray("locked\n"));

    Result<std::unique_ptr<QLockFile>> second = DataFile::lock(path);
    QVERIFY(!second.value);
    QCOMPARE(second.error, QString("Kaderblick läuft bereits mit diesen Daten. Bitte das andere Fenster verwenden."));

    // Once the first program has ended, the next start gets the data.
    child.closeWriteChannel();
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitCode(), 0);
    Result<std::unique_ptr<QLockFile>> afterwards = DataFile::lock(path);
    QVERIFY(afterwards.value);
    QCOMPARE(afterwards.error, QString());
}

void TestDataFileKill::lockOfKilledProgramIsTakenOver()
{
    QTemporaryDir root;
    const QString path = root.path() + "/QX-Kaderblick.db";
    QProcess child;
    startChild(child, kLockChild, path);
    QVERIFY(child.waitForStarted(10000));
    QVERIFY(child.waitForReadyRead(10000));
    QCOMPARE(child.readLine(), QByteArray("locked\n"));
    killChild(child);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(QFile::exists(DataFile::lockPath(path)));

    Result<std::unique_ptr<QLockFile>> next = DataFile::lock(path);
    QVERIFY2(next.value, qPrintable(next.error));
    // Held now by this process: one more start is kept off again.
    QVERIFY(!DataFile::lock(path).value);
}

void TestDataFileKill::copyOfKilledReaderIsRemoved_data()
{
    QTest::addColumn<bool>("reading"); // the next start opens a file it may not write
    QTest::newRow("next start writes") << false;
    QTest::newRow("next start reads") << true;
}

// A program that reads its file from a copy and is killed cannot remove the copy. The next start removes it, on
// whatever data folder it starts, and leaves alone the copy of a program that still runs on another one.
void TestDataFileKill::copyOfKilledReaderIsRemoved()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // A temporary folder of the test's own, where the programs make their copies.
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    EnvScope temporaryFolder("TMPDIR", temporary.path().toUtf8());
    // The third data folder's file, whole, for the next start.
    QVERIFY(DataFile::openOrCreate(dataFileIn(root.path(), 3)).ok());
    const std::unique_ptr<Database> first = fileWithLoggedRow(dataFileIn(root.path(), 1));
    const std::unique_ptr<Database> second = fileWithLoggedRow(dataFileIn(root.path(), 2));
    QVERIFY(first && second);

    QProcess killed;
    QProcess living;
    startChild(killed, kReaderChild, dataFileIn(root.path(), 1));
    startChild(living, kReaderChild, dataFileIn(root.path(), 2));
    for (QProcess* child : {&killed, &living}) {
        QVERIFY(child->waitForStarted(10000));
        QVERIFY(child->waitForReadyRead(10000));
        QCOMPARE(child->readLine(), QByteArray("reading\n"));
    }
    const QStringList both = copiesIn(temporary.path());
    QCOMPARE(both.size(), 2);
    killChild(killed);
    if (QTest::currentTestFailed())
        return;
    // A program killed after it locked a copy's name and before it made the folder leaves the lock alone.
    QProcess lockedOnly;
    startChild(lockedOnly, kLockChild, temporary.path() + "/kaderblick-copy-unmade");
    QVERIFY(lockedOnly.waitForStarted(10000));
    QVERIFY(lockedOnly.waitForReadyRead(10000));
    killChild(lockedOnly);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(QFile::exists(temporary.path() + "/kaderblick-copy-unmade.lock"));
    QCOMPARE(copiesIn(temporary.path()), both);

    // The next start, on a third data folder, be it writable or not.
    QFETCH(bool, reading);
    const QString third = dataFileIn(root.path(), 3);
    Result<DataFile::Opened> next =
        reading ? DataFile::openForReading(third, "Die Datei ist schreibgeschützt.") : DataFile::openOrCreate(third);
    QVERIFY2(next.ok(), qPrintable(next.error));
    const QStringList left = copiesIn(temporary.path());
    QCOMPARE(left.size(), 1);
    QVERIFY(both.contains(left.first()));
    QCOMPARE(entriesOf(temporary.path()), QStringList({left.first(), left.first() + ".lock"}));

    // The living program removes its own copy when it ends.
    living.closeWriteChannel();
    QVERIFY(living.waitForFinished(10000));
    QCOMPARE(living.exitCode(), 0);
    QCOMPARE(entriesOf(temporary.path()), QStringList());
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray firstStartRoot = qgetenv(kFirstStartChild);
    if (!firstStartRoot.isEmpty())
        return runFirstStarts(QString::fromUtf8(firstStartRoot));
    const QByteArray lockFile = qgetenv(kLockChild);
    if (!lockFile.isEmpty())
        return runLockHolder(QString::fromUtf8(lockFile));
    const QByteArray readFile = qgetenv(kReaderChild);
    if (!readFile.isEmpty())
        return runReader(QString::fromUtf8(readFile));
    TestDataFileKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_datafilekill.moc"
