// Every committed row survives when the program is killed: a child process stores rows in autocommit on a
// connection set up as the program sets up all of its connections, reports each row once its statement has
// returned, and is killed without warning in the middle of its work.
#include "core/DataFile.h"
#include "core/Database.h"
#include "support/TempDataHome.h"

#include <QProcess>
#include <QTest>

#include <csignal>
#include <cstdio>

namespace {

const char* const kChildVariable = "KB_JOURNAL_CHILD_FILE";

int runChild(const QString& path)
{
    std::unique_ptr<Database> db = DataFile::connect(path).value;
    if (!db)
        return 2;
    for (qint64 i = 1;; ++i) {
        Statement insert = db->prepare("INSERT INTO `tSpiel` (`lkLiveticker`, `Ergebnis`) VALUES (?, '1:0')");
        insert.bind(1, QString::number(i));
        if (!insert.exec())
            return 3;
        std::printf("%lld\n", static_cast<long long>(db->lastInsertId()));
        std::fflush(stdout);
    }
}

} // namespace

class TestJournalKill : public QObject
{
    Q_OBJECT

private slots:
    void committedRowsSurviveKill();
};

void TestJournalKill::committedRowsSurviveKill()
{
    TempDataHome home;
    {
        const std::unique_ptr<Database> created = TempDataHome::makeDataFile(TempDataHome::Tables::AsMade);
        QVERIFY(created);
        Statement mode = created->prepare("PRAGMA journal_mode");
        QVERIFY(mode.next());
        QCOMPARE(mode.text(0), QString("wal"));
    }

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), DataFile::path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted(10000));

    QList<qint64> reported;
    QByteArray pending;
    while (reported.size() < 300) {
        QVERIFY2(child.waitForReadyRead(10000), "the child stopped reporting rows");
        pending += child.readAllStandardOutput();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            reported.append(pending.left(end).toLongLong());
            pending.remove(0, end + 1);
        }
    }
    ::kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    pending += child.readAllStandardOutput();
    for (const QByteArray& line : pending.split('\n'))
        if (!line.isEmpty())
            reported.append(line.toLongLong());

    // The file opens again and holds every row the child reported (and perhaps one it could not report).
    std::unique_ptr<Database> db = DataFile::connect(DataFile::path()).value;
    QVERIFY(db);
    Statement check = db->prepare("PRAGMA integrity_check");
    QVERIFY(check.next());
    QCOMPARE(check.text(0), QString("ok"));
    Statement count = db->prepare("SELECT COUNT(*), MAX(`id`) FROM `tSpiel`");
    QVERIFY(count.next());
    QVERIFY(count.integer(0) >= reported.size());
    QCOMPARE(count.integer(0), count.integer(1));
    QVERIFY(count.integer(1) >= reported.last());
}

int main(int argc, char** argv)
{
    const QByteArray childFile = qgetenv(kChildVariable);
    if (!childFile.isEmpty()) {
        QCoreApplication app(argc, argv);
        return runChild(QString::fromUtf8(childFile));
    }
    QCoreApplication app(argc, argv);
    TestJournalKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_journalkill.moc"
