/*
 * Sets up a temporary data file holding one team row, and drives the analysis over it. The static
 * helpers register or reopen a team through TeamPageImport, as the program does, and turn the
 * result into an AnalysisSnapshot; snapshot() builds one from fixed fields instead. runToEnd
 * starts an AnalysisRun on such a snapshot and waits for its finished signal. Import failures come
 * back through the failure out-parameter together with an empty snapshot.
 */
#include "support/AnalysisFixture.h"

#include "core/DataFile.h"
#include "core/MannschaftObj.h"
#include "core/TeamStore.h"
#include "import/PageReader.h"
#include "import/TeamPageImport.h"
#include "support/TempDataHome.h"

#include <QSignalSpy>
#include <QTest>

AnalysisFixture::AnalysisFixture(PortalSim::Portal portal) : m_portal(portal)
{
    // The schema as the program has it after start-up, and the team. Without them the fixture is not open: every
    // test checks isOpen() or fails on the missing rows.
    m_db = TempDataHome::makeDataFile();
    if (!m_db)
        return;
    Statement insert = m_db->prepare(
        "INSERT INTO `tMannschaft` (`Saison`, `Liga`, `Mannschaft`, `lkMannschaft`, `idSportsystem`) VALUES "
        "('2024/25', 'Testliga', 'TSV Musterstadt', 'key', ?)");
    insert.bind(1, qint64(portal));
    // On a failed insert the database is dropped, so isOpen() reports false rather than offering a
    // file without its team.
    if (!insert.exec()) {
        m_db.reset();
        return;
    }
    // The row id becomes idMeineMannschaft in snapshot(), which ties those snapshots to this row.
    m_teamId = m_db->lastInsertId();
}

AnalysisSnapshot AnalysisFixture::registerDemoTeam(Database& db, const PortalSim& sim, PortalSim::Portal portal,
                                                   QString& failure)
{
    return registerTeam(db, portal, sim.demoAddress(portal), failure);
}

AnalysisSnapshot AnalysisFixture::registerTeam(Database& db, Portal portal, const QString& address, QString& failure,
                                               TeamPageImport::ClubChooser chooser)
{
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = idOf(portal);
    team->lkFull = address;
    PageReader reader(*team);
    TeamPageImport import(reader, db, team);
    import.LinkMannschaftsseite = team->lkFull;
    if (chooser)
        import.setClubChooser(std::move(chooser));
    if (const Result<QStringList> headers = import.GetHeaders(); !headers.ok()) {
        // Never empty here: an empty failure is how the callers tell a registered team.
        failure = (headers.value + QStringList{headers.error}).join(u'\n');
        return {};
    }
    AnalysisSnapshot snapshot = AnalysisSnapshot::take(*team, team->lkFull, DataFile::path());
    // A fresh registration is always reported as connected, unlike openStoredTeam, which asks the
    // import whether it went offline.
    snapshot.isConnected = [] { return true; };
    return snapshot;
}

AnalysisSnapshot AnalysisFixture::openStoredTeam(Database& db, qint64 id, QString& failure,
                                                 TeamPageImport::ClubChooser chooser)
{
    Result<MannschaftPtr> loaded = TeamStore(db).load(id);
    if (!loaded.ok()) {
        failure = loaded.error;
        return {};
    }
    const MannschaftPtr team = loaded.value;
    PageReader reader(*team);
    TeamPageImport import(reader, db, team);
    import.LinkMannschaftsseite = TeamPageImport::teamPageAddress(*team);
    if (chooser)
        import.setClubChooser(std::move(chooser));
    if (const Result<QStringList> headers = import.GetHeaders(); !headers.ok()) {
        failure = (headers.value + QStringList{headers.error}).join(u'\n');
        return {};
    }
    AnalysisSnapshot snapshot = AnalysisSnapshot::take(*team, import.LinkMannschaftsseite, DataFile::path());
    snapshot.teamPage = import.teamPage();
    const bool online = !import.offline();
    // The flag is captured by value because the snapshot outlives import. A stored team whose
    // headers were read offline gives an isConnected that returns false.
    snapshot.isConnected = [online] { return online; };
    return snapshot;
}

AnalysisSnapshot AnalysisFixture::snapshot(const PortalSim* sim) const
{
    MannschaftObj team;
    team.MeineMannschaft = "TSV Musterstadt";
    team.Liga = "Testliga";
    team.Saison = "2024/25";
    team.idSportsystem = idOf(m_portal);
    team.idMeineMannschaft = m_teamId;
    // The address the stand-in serves the team page at; the same with and without the stand-in running.
    const QString address = sim ? sim->demoAddress(m_portal) : QString();
    AnalysisSnapshot s = AnalysisSnapshot::take(team, address, DataFile::path());
    // A null sim means an offline run: the address is empty and isConnected returns false.
    const bool online = sim != nullptr;
    s.isConnected = [online] { return online; };
    return s;
}

bool AnalysisFixture::runToEnd(AnalysisRun& run, AnalysisSnapshot snapshot, int timeoutMs)
{
    QSignalSpy spy(&run, &AnalysisRun::finished);
    if (!run.StartAnalyse(std::move(snapshot)))
        return false;
    // If finished is emitted inside StartAnalyse, before the wait begins, spy.wait times out and
    // returns false. Checking isDone() still reports such a run as ended, though only after
    // timeoutMs.
    return spy.wait(timeoutMs) || run.isDone();
}

qint64 AnalysisFixture::count(const QString& table)
{
    Statement query = m_db->prepare("SELECT COUNT(*) FROM `" + table + "`");
    // Gives -1 when the query yields no row, which keeps it apart from an empty table's 0.
    return query.next() ? query.integer(0) : -1;
}

void AnalysisFixture::setPositions(Database& db, const QString& mueller, const QString& schaefer)
{
    const auto set = [&db](const QString& name, const QString& code) {
        Statement update = db.prepare("UPDATE `tSpieler` SET `posHaupt` = ? WHERE `Name` = ?");
        // The literal "NULL" marks SQL NULL, so no position code can be stored as that text.
        if (code == "NULL")
            update.bindNull(1);
        else
            update.bind(1, code);
        update.bind(2, name);
        // QVERIFY returns only from the lambda, so a failed first update records the test failure
        // and the second player is still updated.
        QVERIFY(update.exec());
    };
    set("Jonas Müller", mueller);
    set("Lukas Schäfer", schaefer);
}
