// A data file the program may not write, as a backup copied back, a write-protected folder or medium leaves it: the
// program opens it for reading only, says so once, shows every stored season as stored and changes nothing. Root
// writes a write-protected file all the same, so this test gives up root's rights over file modes
// (support/Unprivileged).
#include "analysis/AnalysisRun.h"
#include "core/DataFile.h"
#include "core/Database.h"
#include "support/AnalysisFixture.h"
#include "support/ChartBars.h"
#include "support/EnvScope.h"
#include "support/FullDisk.h"
#include "support/PortalSim.h"
#include "support/RecordingDialogs.h"
#include "support/StubHttpServer.h"
#include "support/TempDataHome.h"
#include "support/Unprivileged.h"
#include "ui/App.h"
#include "ui/ListRows.h"
#include "ui/dossier/dlgTextanalyse.h"
#include "ui/heatmap/dlgHeatMap.h"
#include "ui/player/dlgSpieler.h"
#include "ui/teamlist/wMain.h"
#include "ui/teamwindow/TeamResults.h"
#include "ui/teamwindow/WinLossChart.h"
#include "ui/teamwindow/wStart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeView>
#include <QtTest>

#include <optional>

namespace {

App* app()
{
    return static_cast<App*>(QCoreApplication::instance());
}

void closeTopWindows()
{
    QApplication::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files of a folder with their bytes, the program's lock file aside (it lies there while the program runs on a
// folder that takes it).
QMap<QString, QByteArray> filesIn(const QString& folder)
{
    // Those the process may not read are named with no bytes.
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        if (name != DataFile::fileName() + ".lock")
            files.insert(name, bytesOf(folder + u'/' + name));
    }
    return files;
}

// The same by name and SHA-256 of the bytes, for a comparison that says in few words where it differs.
QStringList fingerprints(const QMap<QString, QByteArray>& files)
{
    QStringList prints;
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        prints.append(file.key() + u' ' +
                      QString::fromLatin1(QCryptographicHash::hash(file.value(), QCryptographicHash::Sha256).toHex()));
    return prints;
}

bool setMode(const QString& path, QFileDevice::Permissions mode)
{
    return QFile::setPermissions(path, mode);
}

const QFileDevice::Permissions kReadOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
const QFileDevice::Permissions kFolderReadOnly =
    kReadOnly | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
const QFileDevice::Permissions kWritable = kFolderReadOnly | QFileDevice::WriteOwner;
const QFileDevice::Permissions kWriteOnly = QFileDevice::WriteOwner;

// What keeps the program from writing the data file.
enum class Fault
{
    File,            // the file is write-protected
    Folder,          // its folder is
    Log,             // the write-ahead log beside the writable file is
    UnreadableLog,   // the log beside the writable file may not be read
    NoRoomForShared, // the disk has room for the lock file but not for SQLite's log and shared index
};

// What the program says at its start about a file it may not write, `why` its reason.
QString notice(const QString& why)
{
    return "Kaderblick kann seine Datendatei nicht ändern: " + why +
           "\n\nDu siehst alle gespeicherten Mannschaften und Spielzeiten, wie sie gespeichert sind.\nGespeichert wird "
           "nichts: keine neue Mannschaft, keine neuen Spiele vom Portal,\nkeine Änderung an Spielern und Notizen. Ist "
           "die Datei wieder beschreibbar,\nspeichert Kaderblick nach dem nächsten Start wieder "
           "alles.\n\nDatendatei: " +
           DataFile::path();
}

// The shown row of the player list that shows `name`, or -1.
int rowOf(const wStart* window, const QString& name)
{
    for (int row = 0; row < ListRows::rowCount(window->lbErgebnisse()); ++row) {
        if (window->results().playerCell(ListRows::rowTag(window->lbErgebnisse(), row), TeamResults::Spieler) == name)
            return row;
    }
    return -1;
}

} // namespace

class TestReadOnlyFile : public QObject
{
    Q_OBJECT
public:
    explicit TestReadOnlyFile(QString unprivileged) : m_unprivileged(std::move(unprivileged)) {}

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void storedSeasonIsShownAsStored_data();
    void storedSeasonIsShownAsStored();
    void nothingIsStored();
    void fileThatNeedsAnUpdateIsNotShown();
    void unreadableFileIsNamed();
    void secondProgramIsKeptOffWithoutALockBeside();

private:
    // Puts the season, as `files` hold it, into the data folder in force and write-protects the file, the folder or
    // the log as `fault` says (a disk without room is made around the opening); false when that failed, or when this
    // process may write there all the same.
    bool protectedCopy(const QMap<QString, QByteArray>& files, Fault fault);

    QString m_unprivileged; // why the process could not give up root's rights over file modes; empty when it did
    std::optional<PortalSim> m_sim;
    // The stand-in's SIS-Handball fixture team, its first two games analysed (the third, played too, the portal serves
    // but the file lacks), with a note on the team and on "Jonas Müller": the data file alone, and the file with a
    // later note still in its write-ahead log, as a copy taken while the program ran leaves them.
    QMap<QString, QByteArray> m_season;
    QMap<QString, QByteArray> m_seasonWithLog;
};

void TestReadOnlyFile::initTestCase()
{
    if (!m_unprivileged.isEmpty())
        QSKIP(qPrintable("Root writes a write-protected file, and this process cannot give up that right: " +
                         m_unprivileged));
    RecordingDialogs dialogs;
    TempDataHome home;
    {
        // Registered while the third game's report could not be read: the portal has a game the file lacks.
        PortalSim thirdGameMissing(
            {"--fixture", "--fault", PortalSim::reportRoute(PortalSim::Sis, PortalSim::sisGameKey(2200003)) + "=404"});
        QVERIFY2(thirdGameMissing.isRunning(), qPrintable(thirdGameMissing.output()));
        std::unique_ptr<Database> db = TempDataHome::makeDataFile();
        QVERIFY(db);
        QString failure;
        AnalysisSnapshot snapshot = AnalysisFixture::registerDemoTeam(*db, thirdGameMissing, PortalSim::Sis, failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        AnalysisRun run;
        QVERIFY(AnalysisFixture::runToEnd(run, snapshot));
        QCOMPARE(run.results().ErrorMsg, QString());
        QCOMPARE(run.results().arrSpiele.size(), 2);
        QVERIFY(db->exec("UPDATE `tSpieler` SET `Bemerkung` = 'Wurf aus dem Rückraum', `posRL` = 1, `posHaupt` = 'RL' "
                         "WHERE `Name` = 'Jonas Müller'"));
        QVERIFY(db->exec("UPDATE `tMannschaft` SET `Bemerkung` = 'Schnelle Mitte' WHERE `lkMannschaft` != ''"));
    }
    m_season = filesIn(home.path());
    m_sim.emplace(QStringList{"--fixture"});
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->output()));
    QCOMPARE(m_season.keys(), QStringList{DataFile::fileName()});

    // A later change that only the write-ahead log holds: the file and its log copied while the connection is open.
    Result<DataFile::Opened> running = DataFile::openOrCreate(DataFile::path());
    QVERIFY2(running.ok(), qPrintable(running.error));
    QVERIFY(running.value.db->exec("PRAGMA wal_autocheckpoint=0; UPDATE `tMannschaft` SET `Bemerkung` = 'Notiz aus dem "
                                   "Protokoll' WHERE `lkMannschaft` != ''"));
    m_seasonWithLog = filesIn(home.path());
    m_seasonWithLog.remove(DataFile::fileName() + "-shm");
    QVERIFY(m_seasonWithLog.value(DataFile::fileName() + "-wal").size() > 0);
    QCOMPARE(m_seasonWithLog.value(DataFile::fileName()), m_season.value(DataFile::fileName()));
}

void TestReadOnlyFile::cleanup()
{
    closeTopWindows();
}

bool TestReadOnlyFile::protectedCopy(const QMap<QString, QByteArray>& files, Fault fault)
{
    const QString home = DataFile::folder();
    if (!QDir().mkpath(home))
        return false;
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        QFile copy(home + u'/' + file.key());
        if (!copy.open(QIODevice::WriteOnly) || copy.write(file.value()) != file.value().size())
            return false;
    }
    const QString log = DataFile::path() + "-wal";
    QFile file(DataFile::path());
    QFile beside(home + "/beside");
    QFile logFile(log);
    // Each truly so for this process, not only by the modes.
    switch (fault) {
    case Fault::File:
        return setMode(DataFile::path(), kReadOnly) && !file.open(QIODevice::ReadWrite);
    case Fault::Folder:
        return setMode(home, kFolderReadOnly) && !beside.open(QIODevice::WriteOnly);
    case Fault::Log:
        return QFile::exists(log) && setMode(log, kReadOnly) && !logFile.open(QIODevice::ReadWrite);
    case Fault::UnreadableLog:
        return QFile::exists(log) && setMode(log, kWriteOnly) && !logFile.open(QIODevice::ReadOnly);
    case Fault::NoRoomForShared:
        return true;
    }
    return false;
}

void TestReadOnlyFile::storedSeasonIsShownAsStored_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("log");           // a later note is still in the write-ahead log beside the file
    QTest::addColumn<bool>("offline");       // the online test fails
    QTest::addColumn<QString>("folderName"); // of the data folder, in the test's folder; empty: that folder itself
    QTest::addColumn<QString>("why");        // the reason the start gives; "%1" stands for the data folder
    QTest::addColumn<QString>("note");       // the team's note as stored

    const QString file = "Die Datei ist schreibgeschützt.";
    const QString folder = "Der Ordner %1 ist schreibgeschützt.";
    QTest::newRow("file write-protected, online") << Fault::File << false << false << "" << file << "Schnelle Mitte";
    QTest::newRow("file write-protected, offline") << Fault::File << false << true << "" << file << "Schnelle Mitte";
    QTest::newRow("folder write-protected, online")
        << Fault::Folder << false << false << "" << folder << "Schnelle Mitte";
    QTest::newRow("folder write-protected, offline")
        << Fault::Folder << false << true << "" << folder << "Schnelle Mitte";
    QTest::newRow("rows in the log, folder write-protected")
        << Fault::Folder << true << true << "" << folder << "Notiz aus dem Protokoll";
    // A user's folder as users name theirs; the file is read by a name SQLite takes as an address.
    QTest::newRow("file write-protected in a folder named as users do")
        << Fault::File << false << true << "Jürgens Daten #2 (100% sicher?)" << file << "Schnelle Mitte";
    // The file may be written, its log not: what the log holds is read all the same.
    QTest::newRow("log write-protected") << Fault::Log << true << true << ""
                                         << "Die Datei QX-Kaderblick.db-wal daneben ist schreibgeschützt."
                                         << "Notiz aus dem Protokoll";
    // The log may not be read: the file is shown without what only the log holds.
    QTest::newRow("log unreadable")
        << Fault::UnreadableLog << true << true << ""
        << "Kaderblick darf die Datei QX-Kaderblick.db-wal daneben nicht lesen; die letzten Änderungen darin "
           "fehlen."
        << "Schnelle Mitte";
    QTest::newRow("room for the lock, not for the log") << Fault::NoRoomForShared << false << true << ""
                                                        << "Der Datenträger ist voll."
                                                        << "Schnelle Mitte";
}

// The program starts on the file, says once why it cannot change it, and shows the season as it was stored: the team
// list, the team window with its players, officials and chart, the dossier, the player window and the heat map, online
// as offline. Nothing in the data folder changes, not one byte.
void TestReadOnlyFile::storedSeasonIsShownAsStored()
{
    QFETCH(Fault, fault);
    QFETCH(bool, log);
    QFETCH(bool, offline);
    QFETCH(QString, folderName);
    QFETCH(QString, why);
    QFETCH(QString, note);

    TempDataHome home;
    const QString data = folderName.isEmpty() ? home.path() : home.path() + u'/' + folderName;
    EnvScope dataHome("XDG_DATA_HOME", data.toUtf8());
    // A temporary folder of the test's own, to see the copy the file is read from.
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    EnvScope temporaryFolder("TMPDIR", temporary.path().toUtf8());
    QCOMPARE(DataFile::folder(), data);
    RecordingDialogs dialogs;
    QVERIFY(protectedCopy(log ? m_seasonWithLog : m_season, fault));
    const auto writable = qScopeGuard([data] { setMode(data, kWritable); });
    const QMap<QString, QByteArray> before = filesIn(data);
    std::optional<OfflineScope> cut;
    if (offline)
        cut.emplace();

    {
        // Room for a few bytes more per file: the lock file, but not SQLite's shared index.
        std::optional<FullDisk> full;
        if (fault == Fault::NoRoomForShared) {
            full.emplace(4096);
            QVERIFY(full->isActive());
        }
        QVERIFY(app()->Event_Open());
    }
    QCOMPARE(dialogs.messages(), QStringList{notice(why.contains("%1") ? why.arg(data) : why)});
    // Nothing is made beside a file the program may not write, not even the lock; only the full disk had room for
    // the lock, taken before the disk was found full.
    QCOMPARE(QFile::exists(DataFile::lockPath(DataFile::path())), fault == Fault::NoRoomForShared);
    QCOMPARE(fingerprints(filesIn(data)), fingerprints(before));
    // Read from a copy only where the log holds rows the program may read.
    const QStringList copies =
        QDir(temporary.path()).entryList({"kaderblick-copy-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(copies.size(), log && fault != Fault::UnreadableLog ? 1 : 0);
    wMain* list = wMain::instance();
    QVERIFY(list);
    QCOMPARE(dialogs.messageOwners(), QList<const QWidget*>{list});
    QCOMPARE(ListRows::rowCount(list->lbMannschaften()), 1);

    dialogs.clear();
    ListRows::setSelectedRow(list->lbMannschaften(), 0);
    wStart* window = wStart::instance();
    QVERIFY(window);
    QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QFrame*>("rect")->isVisible(), 30000);
    QCOMPARE(dialogs.messages(), offline ? QStringList{"Keine Verbindung zum Internet!"} : QStringList());
    QCOMPARE(window->windowTitle(), "Kaderblick: TSV Musterstadt");
    QCOMPARE(ListRows::rowCount(window->lbErgebnisse()), 2);
    QCOMPARE(ListRows::rowCount(window->lbOffizielle()), 1);
    const int mueller = rowOf(window, "Jonas Müller");
    QVERIFY(mueller >= 0);
    const qint64 id = ListRows::rowTag(window->lbErgebnisse(), mueller);
    QCOMPARE(window->results().playerCell(id, TeamResults::Positionen), "[RL]");
    QCOMPARE(window->results().playerCell(id, TeamResults::Info), "ⓘ");
    // The two stored games; the third, which the portal has too, the file could not keep.
    QCOMPARE(window->results().arrSpiele().size(), 2);
    QCOMPARE(window->results().playerCell(id, TeamResults::Feldtore), "12");
    QCOMPARE(ChartBars::barsIn(window->findChild<WinLossChart*>()->grab().toImage()).size(), 2);
    QVERIFY(window->lblStatistik()->isVisible());

    // The dossier: the team's note and the players' as stored, the note not to be changed.
    QTest::mouseClick(window->pbTextAnalyse(), Qt::LeftButton);
    auto* dossier = window->findChild<dlgTextanalyse*>();
    QVERIFY(dossier);
    QCOMPARE(dossier->windowTitle(), "Textanalyse (nur lesen)");
    QCOMPARE(dossier->taMannschaft()->toPlainText(), note);
    QVERIFY(dossier->taMannschaft()->isReadOnly());
    QVERIFY2(dossier->taSpieler()->toPlainText().contains("Wurf aus dem Rückraum"),
             qPrintable(dossier->taSpieler()->toPlainText()));
    dossier->close();

    // The heat map of the stored games.
    QTest::mouseClick(window->pbHeatMap(), Qt::LeftButton);
    dlgHeatMap* heat = dlgHeatMap::current();
    QVERIFY(heat);
    QTRY_VERIFY(heat->findChild<QWidget*>("cnvHeatMap")->isVisible());
    heat->close();

    // The player window: what the file holds of him, to be read, and no control that takes a change.
    ListRows::setSelectedRow(window->lbErgebnisse(), mueller);
    dlgSpieler* player = dlgSpieler::existing();
    QVERIFY(player);
    QCOMPARE(player->windowTitle(), "Spieler-Informationen (nur lesen)");
    QCOMPARE(player->taBemerkung()->toPlainText(), "Wurf aus dem Rückraum");
    QVERIFY(player->taBemerkung()->isReadOnly());
    QVERIFY(player->cbPos(1)->isChecked());
    QCOMPARE(player->popHaupt()->currentText(), "RL");
    for (QWidget* control : std::initializer_list<QWidget*>{
             player->cbPos(0), player->cbPos(1), player->cbLinkshaender(), player->popHaupt(), player->pbFoto()})
        QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    QTest::mouseClick(player->txtHeadline(), Qt::LeftButton);
    QVERIFY(!player->txtHeadline()->isEnabled());
    player->activateWindow();
    player->taBemerkung()->setFocus();
    QTest::keyClicks(player->taBemerkung(), "X");
    QCOMPARE(player->taBemerkung()->toPlainText(), "Wurf aus dem Rückraum");
    // Nothing was tried, so nothing failed to be stored.
    const auto* notice = player->findChild<QLabel*>("storeNotice");
    QVERIFY(notice);
    QVERIFY(!notice->isVisible());
    player->close();

    closeTopWindows();
    QCOMPARE(dialogs.messages(), offline ? QStringList{"Keine Verbindung zum Internet!"} : QStringList());
    QCOMPARE(fingerprints(filesIn(data)), fingerprints(before));
}

// The writers of a file that cannot be written refuse before they begin: registering a team fetches nothing and
// opens no team window, deleting one asks nothing. Each says why.
void TestReadOnlyFile::nothingIsStored()
{
    TempDataHome home;
    RecordingDialogs dialogs;
    QVERIFY(protectedCopy(m_season, Fault::File));
    const QMap<QString, QByteArray> before = filesIn(home.path());
    QVERIFY(app()->Event_Open());
    wMain* list = wMain::instance();
    QVERIFY(list);
    dialogs.clear();

    const QList<PortalSim::Request> asked = m_sim->requestLog();
    QTest::keyClicks(list->txtURL(), m_sim->demoAddress(PortalSim::H4a));
    QTest::mouseClick(list->pbNeu(), Qt::LeftButton);
    QCOMPARE(dialogs.messages(), QStringList{"Neue Mannschaften können nicht erfasst werden: Kaderblick kann seine "
                                             "Datendatei nicht ändern. Die Datei ist schreibgeschützt."});
    QVERIFY(!wStart::exists());
    QCOMPARE(m_sim->requestLog().size(), asked.size());
    QCOMPARE(list->txtURL()->text(), m_sim->demoAddress(PortalSim::H4a));

    dialogs.clear();
    QTreeView* teams = list->lbMannschaften();
    const QModelIndex bin = teams->model()->index(0, teams->model()->columnCount() - 1);
    QTest::mouseClick(teams->viewport(), Qt::LeftButton, {}, teams->visualRect(bin).center());
    QCOMPARE(dialogs.messages(), QStringList{"Die Mannschaft kann nicht gelöscht werden: Kaderblick kann seine "
                                             "Datendatei nicht ändern. Die Datei ist schreibgeschützt."});
    QVERIFY(dialogs.questions().isEmpty());
    QCOMPARE(ListRows::rowCount(teams), 1);

    closeTopWindows();
    QCOMPARE(fingerprints(filesIn(home.path())), fingerprints(before));
}

// A file of an earlier version, which this one must bring up to date before its statements can read it, is not
// shown half: the start says why and ends, and the file stays as it was.
void TestReadOnlyFile::fileThatNeedsAnUpdateIsNotShown()
{
    TempDataHome home;
    RecordingDialogs dialogs;
    QVERIFY(TempDataHome::makeDataFile(TempDataHome::Tables::AsMade));
    QVERIFY(setMode(DataFile::path(), kReadOnly));
    const QMap<QString, QByteArray> before = filesIn(home.path());

    QVERIFY(!app()->Event_Open());
    QCOMPARE(dialogs.messages(),
             QStringList{"Diese Version von Kaderblick muss die Datendatei erst anpassen, kann sie "
                         "aber nicht ändern:\nDie Datei ist schreibgeschützt.\n\nKaderblick zeigt "
                         "sie darum nicht. Ist die Datei wieder beschreibbar,\npasst Kaderblick sie "
                         "beim nächsten Start an.\n\nDatendatei: " +
                         DataFile::path()});
    QVERIFY(!wMain::exists());
    QCOMPARE(fingerprints(filesIn(home.path())), fingerprints(before));
}

// A file the user may not read ends the start with the file named and why; the folder stays as it was.
void TestReadOnlyFile::unreadableFileIsNamed()
{
    TempDataHome home;
    RecordingDialogs dialogs;
    QVERIFY(protectedCopy(m_season, Fault::File));
    QVERIFY(setMode(DataFile::path(), kWriteOnly));
    QFile file(DataFile::path());
    QVERIFY(!file.open(QIODevice::ReadOnly));
    const QStringList before = QDir(home.path()).entryList(QDir::Files | QDir::Hidden);

    QVERIFY(!app()->Event_Open());
    QCOMPARE(dialogs.messages(), QStringList{"Kann Datenbank nicht öffnen! Kaderblick darf die Datendatei nicht "
                                             "lesen.\n\nDatendatei: " +
                                             DataFile::path()});
    QVERIFY(!wMain::exists());
    QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), before);
}

// A second program on a file that cannot be written is kept off as on any other, by a lock that lies elsewhere.
void TestReadOnlyFile::secondProgramIsKeptOffWithoutALockBeside()
{
    TempDataHome home;
    RecordingDialogs dialogs;
    QVERIFY(protectedCopy(m_season, Fault::File));
    const QStringList before = QDir(home.path()).entryList(QDir::Files | QDir::Hidden);
    Result<std::unique_ptr<QLockFile>> first = DataFile::lock(DataFile::path());
    QVERIFY(first.failedWith(Failure::Unwritable));
    QVERIFY(first.value);

    QVERIFY(!app()->Event_Open());
    QCOMPARE(dialogs.messages(),
             QStringList{"Kaderblick läuft bereits mit diesen Daten. Bitte das andere Fenster verwenden."});
    QVERIFY(!wMain::exists());
    QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), before);
}

int main(int argc, char** argv)
{
    // First of all, before anything is opened or started: the process, and every program it starts, is bound by
    // file modes.
    const QString unprivileged = Unprivileged::become();
    App application(argc, argv);
    TestReadOnlyFile test(unprivileged);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_readonlyfile.moc"
