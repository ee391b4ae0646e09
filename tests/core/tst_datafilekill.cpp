// The data file against other processes: a first start killed without warning at whatever moment leaves a folder in
// which the next start finds a working file, and the lock keeps a second program off the data while the first runs
// and is taken over once that program was killed. Child processes are this executable in a child mode.
#include "core/DBUpdate.h"
#include "core/DataFile.h"
#include "core/Database.h"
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

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray firstStartRoot = qgetenv(kFirstStartChild);
    if (!firstStartRoot.isEmpty())
        return runFirstStarts(QString::fromUtf8(firstStartRoot));
    const QByteArray lockFile = qgetenv(kLockChild);
    if (!lockFile.isEmpty())
        return runLockHolder(QString::fromUtf8(lockFile));
    TestDataFileKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_datafilekill.moc"
