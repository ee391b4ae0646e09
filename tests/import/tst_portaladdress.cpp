/*
 * Checks two things about portal addressing: that a team's stored number maps to its Portal value
 * and back through idOf, and that PortalAddress builds each portal's team page, table, report
 * request and report link written out in full. Both checks are data-driven. Each _data function
 * adds one row per case, and QTest runs the matching function once per row with the values QFETCH
 * takes from it. The rows also show where a builder passes its input through unchanged and that
 * Portal::None gets empty strings from every builder.
 */
#include "core/MannschaftObj.h"
#include "import/PortalAddress.h"
#include "support/EnvScope.h"

#include <QTest>

// Every address the program builds, per portal, written out as the portals and the maker's service expect it.
class TestPortalAddress : public QObject
{
    Q_OBJECT

private slots:
    void storedNumber_data();
    void storedNumber();
    void addresses_data();
    void addresses();
};

void TestPortalAddress::storedNumber_data()
{
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<Portal>("portal");
    QTest::newRow("SIS-Handball") << qint64(1) << Portal::Sis;
    QTest::newRow("Handball4All") << qint64(2) << Portal::H4a;
    QTest::newRow("nuLiga") << qint64(3) << Portal::Nuliga;
    QTest::newRow("none") << qint64(0) << Portal::None;
    // Numbers outside 1 to 3, here 4 and -1, fall back to Portal::None just as 0 does.
    QTest::newRow("unknown number") << qint64(4) << Portal::None;
    QTest::newRow("negative") << qint64(-1) << Portal::None;
}

void TestPortalAddress::storedNumber()
{
    QFETCH(qint64, stored);
    QFETCH(Portal, portal);
    MannschaftObj team;
    team.idSportsystem = stored;
    QCOMPARE(team.portal(), portal);
    // The reverse mapping is checked only for real portals, since None is reached from 0, 4 and -1
    // alike.
    if (portal != Portal::None)
        QCOMPARE(idOf(portal), stored);
}

void TestPortalAddress::addresses_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QString>("teamPage");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("reportRequest");
    QTest::addColumn<QString>("reportLink");

    // The space in game "21 01" is percent-encoded to %20 in the report request but kept raw in
    // the report link, and the table takes the league argument.
    QTest::newRow("SIS-Handball") << Portal::Sis << "https://www.sis-handball.de/default.aspx?view=Mannschaft&Liga=KEY"
                                  << "https://www.sis-handball.de/default.aspx?view=Tabelle&Liga=LEAGUE"
                                  << "http://liveticker.sis-handball.org/game/show/21%2001"
                                  << "http://liveticker.sis-handball.org/game/show/21 01";
    // The digest is computed from the raw game id "21 01" while the id parameter carries it
    // encoded. The table is the team page argument passed through unchanged.
    QTest::newRow("Handball4All") << Portal::H4a << "https://spo.handball4all.de/Spielbetrieb/index.php?orgGrpID=KEY"
                                  << "TEAMPAGE"
                                  << "https://kaderblick.invalid/pdfparser/parseH4A.php?id=21%2001&h=" +
                                         PortalAddress::digest("21 01")
                                  << "https://spo.handball4all.de/misc/sboPublicReports.php?sGID=21 01";
    QTest::newRow("nuLiga")
        << Portal::Nuliga << "KEY"
        << "TEAMPAGE"
        << "https://kaderblick.invalid/pdfparser/parseNuliga.php?url=https%3A%2F%2Fhnr-handball.&id=21%2001&h=" +
               PortalAddress::digest("21 01")
        << "https://hnr-handball.liga.nu/cgi-bin/WebObjects/nuLigaDokumentHBDE.woa/wa/"
           "nuDokument?dokument=meetingReportHB&meeting=21 01";
    // Without a portal every builder returns an empty string.
    QTest::newRow("none") << Portal::None << ""
                          << ""
                          << ""
                          << "";
}

void TestPortalAddress::addresses()
{
    QFETCH(Portal, portal);
    QFETCH(QString, teamPage);
    QFETCH(QString, table);
    QFETCH(QString, reportRequest);
    QFETCH(QString, reportLink);
    // Only the nuLiga row depends on this team address: the report request gets the prefix derived
    // from it and the report link is built on its host.
    const QString nuTeam = "https://hnr-handball.liga.nu/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/"
                           "teamPortrait?teamtable=1&championship=X";
    // Without the setting the converters are asked on the reserved name.
    const EnvScope service("KADERBLICK_SERVICE", QByteArray());

    QCOMPARE(PortalAddress::teamPage(portal, "KEY"), teamPage);
    QCOMPARE(PortalAddress::table(portal, "TEAMPAGE", "LEAGUE"), table);
    QCOMPARE(PortalAddress::reportRequest(portal, "21 01", PortalAddress::nuligaUrlPref(nuTeam)), reportRequest);
    QCOMPARE(PortalAddress::reportLink(portal, "21 01", nuTeam), reportLink);
}

QTEST_GUILESS_MAIN(TestPortalAddress)
#include "tst_portaladdress.moc"
