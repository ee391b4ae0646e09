/*
 * Checks, for each portal a team can come from, the report and team-page addresses that
 * ReportLinks builds and that BrowserLinks asks the dialogs to open. Each test puts a
 * RecordingDialogs on the stack and builds a team with teamOf. It compares the built address, then
 * checks the opened addresses and messages that RecordingDialogs recorded. The failure cases check
 * that nothing opens and which messages appear. The no-browser case checks that an open call
 * reports failure and puts the address in its message.
 */
#include "import/ReportLinks.h"
#include "support/RecordingDialogs.h"
#include "support/TempDataHome.h"
#include "ui/BrowserLinks.h"

#include <QtTest>

class TestBrowserLinks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void reportByPortal_data();
    void reportByPortal();
    void teamPageByPortal_data();
    void teamPageByPortal();
    void nuLigaPrefixIsTheOpenTeamsOwn();
    void unknownPortal_data();
    void unknownPortal();
    void nuLigaTeamWithoutAssociationHostOpensNothing();
    void desktopWithoutBrowserSaysSo_data();
    void desktopWithoutBrowserSaysSo();

private:
    // Kept as a member, so one temporary data home lasts for every test function of this object.
    TempDataHome m_home;
};

namespace {

// A stored nuLiga team address. The nuLiga rows expect its scheme and host as the prefix of the
// report address, and the whole string unchanged as the team page.
const QString kNuTeam = "https://hnr-handball.liga.nu/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/"
                        "teamPortrait?teamtable=1857613&pageState=vorrunde&championship=HNR+18/19&group=237913";

// Builds a bare team that sets only the portal id, the stored team key and the typed address.
// lkFull defaults to empty, so most rows rely on lkMannschaft alone.
MannschaftObj teamOf(Portal portal, const QString& lkMannschaft, const QString& lkFull = {})
{
    MannschaftObj team;
    team.idSportsystem = idOf(portal);
    team.lkMannschaft = lkMannschaft;
    team.lkFull = lkFull;
    return team;
}

} // namespace

void TestBrowserLinks::reportByPortal_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QString>("lkMannschaft");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // For SIS-Handball the report address is built from the game key alone; the long team key does
    // not appear in it.
    QTest::newRow("SIS-Handball") << Portal::Sis << "001511503503000000000000000000000001000"
                                  << "123456"
                                  << "http://liveticker.sis-handball.org/game/show/123456";
    // The team key carries its own query fragment, yet the report uses only the game key, as sGID.
    QTest::newRow("Handball4All") << Portal::H4a << "80&score=45678"
                                  << "4711"
                                  << "https://spo.handball4all.de/misc/sboPublicReports.php?sGID=4711";
    // For nuLiga the host is taken from the stored team address, and the game key becomes the
    // meeting parameter.
    QTest::newRow("nuLiga") << Portal::Nuliga << kNuTeam << "6209934"
                            << "https://hnr-handball.liga.nu/cgi-bin/WebObjects/nuLigaDokumentHBDE.woa/wa/"
                               "nuDokument?dokument=meetingReportHB&meeting=6209934";
}

void TestBrowserLinks::reportByPortal()
{
    QFETCH(Portal, portal);
    QFETCH(QString, lkMannschaft);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    RecordingDialogs dialogs;
    const MannschaftObj team = teamOf(portal, lkMannschaft);

    // The built address and the opened one must be the same string, so opening adds nothing to
    // what LinkSpielbericht returns.
    QCOMPARE(ReportLinks::LinkSpielbericht(team, key), expected);
    QVERIFY(BrowserLinks::openSpielbericht(team, key));
    // On success exactly one address is opened and no message is shown.
    QCOMPARE(dialogs.openedUrls(), QStringList{expected});
    QVERIFY(dialogs.messages().isEmpty());
}

void TestBrowserLinks::teamPageByPortal_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QString>("lkMannschaft");
    QTest::addColumn<QString>("expected");
    // Unlike the report, the SIS team page puts the stored key into the Liga parameter.
    QTest::newRow("SIS-Handball") << Portal::Sis << "4711"
                                  << "https://www.sis-handball.de/default.aspx?view=Mannschaft&Liga=4711";
    // The Handball4All key is appended after orgGrpID= as it stands, including its own &score
    // part.
    QTest::newRow("Handball4All") << Portal::H4a << "80&score=45678"
                                  << "https://spo.handball4all.de/Spielbetrieb/index.php?orgGrpID=80&score=45678";
    QTest::newRow("nuLiga, the stored address unchanged") << Portal::Nuliga << kNuTeam << kNuTeam;
}

void TestBrowserLinks::teamPageByPortal()
{
    QFETCH(Portal, portal);
    QFETCH(QString, lkMannschaft);
    QFETCH(QString, expected);
    RecordingDialogs dialogs;
    const MannschaftObj team = teamOf(portal, lkMannschaft);

    QCOMPARE(ReportLinks::LinkMannschaftsseite(team), expected);
    QVERIFY(BrowserLinks::openMannschaftsseite(team));
    QCOMPARE(dialogs.openedUrls(), QStringList{expected});
    QVERIFY(dialogs.messages().isEmpty());
}

void TestBrowserLinks::nuLigaPrefixIsTheOpenTeamsOwn()
{
    // Only the path and query of a nuLiga report; each case prepends the scheme and host it
    // expects.
    const QString report = "/cgi-bin/WebObjects/nuLigaDokumentHBDE.woa/wa/"
                           "nuDokument?dokument=meetingReportHB&meeting=1";
    // A team of another association opened before leaves nothing behind.
    const MannschaftObj bhv = teamOf(
        Portal::Nuliga, "https://bhv-handball.liga.nu/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/teamPortrait?teamtable=1");
    // Building the hnr address right after the bhv one shows that the host is taken from each team
    // anew, not kept from the previous call.
    QCOMPARE(ReportLinks::LinkSpielbericht(bhv, "1"), "https://bhv-handball.liga.nu" + report);
    QCOMPARE(ReportLinks::LinkSpielbericht(teamOf(Portal::Nuliga, kNuTeam), "1"),
             "https://hnr-handball.liga.nu" + report);
    // Registered just now, before the import stored its key: the typed address.
    const MannschaftObj typed =
        teamOf(Portal::Nuliga, {},
               "http://hvw-handball.liga.nu/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/teamPortrait?teamtable=2");
    // With no stored key, the typed address in lkFull supplies the host, and its http scheme is
    // kept.
    QCOMPARE(ReportLinks::LinkSpielbericht(typed, "1"), "http://hvw-handball.liga.nu" + report);
}

void TestBrowserLinks::unknownPortal_data()
{
    // The values 0, 4 and -1 all count as no known portal.
    QTest::addColumn<qint64>("stored"); // the team's idSportsystem
    QTest::newRow("0") << qint64(0);
    QTest::newRow("4") << qint64(4);
    QTest::newRow("-1") << qint64(-1);
}

void TestBrowserLinks::unknownPortal()
{
    QFETCH(qint64, stored);
    RecordingDialogs dialogs;
    // Portal::None only seeds the team; the next line overwrites idSportsystem with the row's raw
    // value.
    MannschaftObj team = teamOf(Portal::None, "4711");
    team.idSportsystem = stored;

    QVERIFY(ReportLinks::LinkSpielbericht(team, "1").isEmpty());
    QVERIFY(!BrowserLinks::openSpielbericht(team, "1"));
    QVERIFY(!BrowserLinks::openMannschaftsseite(team));
    // Across the three calls exactly these two messages appear, in this order, and no address is
    // opened.
    QCOMPARE(dialogs.messages(),
             QStringList({"Hoppla: Das Sportsystem kenne ich nicht!", "Hoppla: Das Sprtsystem kenne ich nicht!"}));
    QVERIFY(dialogs.openedUrls().isEmpty());
}

void TestBrowserLinks::nuLigaTeamWithoutAssociationHostOpensNothing()
{
    RecordingDialogs dialogs;
    // A nuLiga key without an association host: no report address is built, and opening the team
    // page is refused with the key quoted in the message.
    const MannschaftObj team = teamOf(Portal::Nuliga, "file:///etc/passwd");
    QVERIFY(ReportLinks::LinkSpielbericht(team, "1").isEmpty());
    QVERIFY(!BrowserLinks::openSpielbericht(team, "1"));
    QVERIFY(!BrowserLinks::openMannschaftsseite(team));
    QVERIFY(dialogs.openedUrls().isEmpty());
    QCOMPARE(dialogs.messages(), QStringList({"Hoppla: Die Adresse dieser Mannschaft kenne ich nicht!",
                                              "Hoppla: Diese Adresse kann ich nicht öffnen: file:///etc/passwd"}));
}

void TestBrowserLinks::desktopWithoutBrowserSaysSo_data()
{
    // True tests the report and false the team page, so one table covers both open calls.
    QTest::addColumn<bool>("report"); // else the team page
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QString>("lkMannschaft");
    QTest::addColumn<QString>("message");
    QTest::newRow("SIS-Handball report") << true << Portal::Sis << "001511503503000000000000000000000001000"
                                         << "Fehler: Kann Link nicht öffnen!\n"
                                            "http://liveticker.sis-handball.org/game/show/6209934";
    QTest::newRow("nuLiga report") << true << Portal::Nuliga << kNuTeam
                                   << "Fehler: Kann Link nicht öffnen!\n"
                                      "https://hnr-handball.liga.nu/cgi-bin/WebObjects/nuLigaDokumentHBDE.woa/wa/"
                                      "nuDokument?dokument=meetingReportHB&meeting=6209934";
    QTest::newRow("Handball4All team page")
        << false << Portal::H4a << "80&score=45678"
        << "Fehler: Kann Link nicht öffnen!\n"
           "https://spo.handball4all.de/Spielbetrieb/index.php?orgGrpID=80&score=45678";
}

// On a machine without a browser the link says that it cannot open, with the address on its own line to copy,
// instead of doing nothing.
void TestBrowserLinks::desktopWithoutBrowserSaysSo()
{
    QFETCH(bool, report);
    QFETCH(Portal, portal);
    QFETCH(QString, lkMannschaft);
    QFETCH(QString, message);
    RecordingDialogs dialogs;
    // With no browser the open attempt is still recorded once, but it returns false and shows a
    // message that holds the address.
    dialogs.setNoBrowser(true);
    const MannschaftObj team = teamOf(portal, lkMannschaft);
    // Every report row uses this game key, which is why the expected SIS and nuLiga messages end
    // with it.
    const bool opened =
        report ? BrowserLinks::openSpielbericht(team, "6209934") : BrowserLinks::openMannschaftsseite(team);
    QVERIFY(!opened);
    QCOMPARE(dialogs.openedUrls().size(), 1);
    QCOMPARE(dialogs.messages(), QStringList{message});
}

// Runs on a QCoreApplication: these tests show no widget and only look at recorded addresses and
// messages.
QTEST_GUILESS_MAIN(TestBrowserLinks)
#include "tst_browserlinks.moc"
