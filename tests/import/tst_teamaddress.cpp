/*
 * Pins two address checks on sample team addresses: typedTeamAddress returns what a user typed as
 * an address, or an empty string when it refuses the input, and CheckSportsystem tells which
 * portal, if any, a text points to. Both are free functions called directly with each data row.
 */
#include "import/TeamAddress.h"

#include <QtTest>

class tst_TeamAddress : public QObject
{
    Q_OBJECT

private slots:
    void checkSportsystem_data();
    void checkSportsystem();
    void typedTeamAddress_data();
    void typedTeamAddress();
};

void tst_TeamAddress::typedTeamAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("address"); // empty: refused

    const QString sis = "www.sis-handball.de/Default.aspx?view=Mannschaft&Liga=001519505501509501000000000000000003100";
    const QString nu = "hnr-handball.liga.nu/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/teamPortrait?teamtable=1700000";
    // With an http or https scheme, in any case, the input comes back untouched, surrounding
    // blanks included.
    QTest::newRow("https as typed") << "https://" + sis << "https://" + sis;
    QTest::newRow("http as typed") << "http://" + sis << "http://" + sis;
    QTest::newRow("scheme in capitals") << "HTTPS://" + sis << "HTTPS://" + sis;
    QTest::newRow("blanks around kept") << "  https://" + nu + " "
                                        << "  https://" + nu + " ";
    // A browser reads an address without a scheme as https.
    QTest::newRow("no scheme, SIS-Handball") << sis << "https://" + sis;
    QTest::newRow("no scheme, nuLiga") << nu << "https://" + nu;
    QTest::newRow("no scheme, blanks") << " " + nu + "\n"
                                       << "https://" + nu;
    QTest::newRow("no scheme, host with port") << "hnr-handball.liga.nu:443/cgi-bin/x"
                                               << "https://hnr-handball.liga.nu:443/cgi-bin/x";
    // Any other scheme is refused, and so is the javascript text even though a valid address
    // follows later in it.
    QTest::newRow("file address") << "file://" + nu << "";
    QTest::newRow("file address, one slash") << "file:/" + nu << "";
    QTest::newRow("ftp address") << "ftp://" + sis << "";
    QTest::newRow("javascript") << "javascript:alert(1)//" + sis << "";
    // An https address with an empty host is refused.
    QTest::newRow("https without host") << "https:///Default.aspx?view=Mannschaft&Liga=1"
                                        << "";
    // Text in front of the address is refused here, although CheckSportsystem still finds the
    // portal in such a text.
    QTest::newRow("text before the address") << "siehe " + sis << "";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_TeamAddress::typedTeamAddress()
{
    QFETCH(QString, typed);
    QFETCH(QString, address);
    QCOMPARE(::typedTeamAddress(typed), address);
}

void tst_TeamAddress::checkSportsystem_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<Portal>("portal");

    const QString sisPath = "/Default.aspx?view=Mannschaft&Liga=001519505501509501000000000000000003000";
    // SIS is found on any host of sis-handball.de, with or without scheme, in any case and after
    // other text, but only for the Mannschaft view; the Tabelle view gives Portal::None.
    QTest::newRow("SIS www") << "https://www.sis-handball.de" + sisPath << Portal::Sis;
    QTest::newRow("SIS other host of the domain") << "http://sis-handball.sis-handball.de" + sisPath << Portal::Sis;
    QTest::newRow("SIS bare domain, no scheme") << "sis-handball.de" + sisPath << Portal::Sis;
    QTest::newRow("SIS lower-case page name")
        << "http://www.sis-handball.de/default.aspx?view=Mannschaft&Liga=1" << Portal::Sis;
    QTest::newRow("SIS host in capitals")
        << "HTTP://WWW.SIS-HANDBALL.DE/DEFAULT.ASPX?VIEW=MANNSCHAFT&LIGA=1" << Portal::Sis;
    QTest::newRow("SIS behind other text") << "siehe www.sis-handball.de" + sisPath << Portal::Sis;
    QTest::newRow("SIS league table") << "http://www.sis-handball.de/default.aspx?view=Tabelle&Liga=1" << Portal::None;
    QTest::newRow("SIS blanks around") << "  https://www.sis-handball.de" + sisPath + " \n" << Portal::Sis;

    // H4A needs the spo host and the Spielbetrieb path; both path forms count, and so does the
    // league table page.
    QTest::newRow("H4A short form") << "https://spo.handball4all.de/Spielbetrieb/?orgGrpID=80&score=1&teamID=2"
                                    << Portal::H4a;
    QTest::newRow("H4A index.php form")
        << "https://spo.handball4all.de/Spielbetrieb/index.php?orgGrpID=80&score=1&teamID=2" << Portal::H4a;
    QTest::newRow("H4A league table page")
        << "https://spo.handball4all.de/Spielbetrieb/index.php?orgGrpID=80&all=1" << Portal::H4a;
    QTest::newRow("H4A other host") << "https://www.handball4all.de/Spielbetrieb/?orgGrpID=80" << Portal::None;
    QTest::newRow("H4A blanks around") << " https://spo.handball4all.de/Spielbetrieb/?orgGrpID=80 " << Portal::H4a;

    const QString nuPath = "/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/teamPortrait?teamtable=1234567&championship=HNR";
    // nuLiga needs at least one character before ".liga.nu" and the teamPortrait page; a bare dot,
    // the bare domain or another page give Portal::None.
    QTest::newRow("nuLiga association host") << "https://hnr-handball.liga.nu" + nuPath << Portal::Nuliga;
    QTest::newRow("nuLiga blanks around") << "  https://bhv-handball.liga.nu" + nuPath + "  " << Portal::Nuliga;
    QTest::newRow("nuLiga one character in front") << "x.liga.nu" + nuPath << Portal::Nuliga;
    QTest::newRow("nuLiga starting with the dot") << ".liga.nu" + nuPath << Portal::None;
    QTest::newRow("nuLiga without host label") << "https://liga.nu" + nuPath << Portal::None;
    QTest::newRow("nuLiga other page") << "https://hnr-handball.liga.nu/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/groupPage"
                                       << Portal::None;

    // The nuLiga address stands first in the text, yet SIS is reported, so SIS is tested before
    // nuLiga whatever the order in the text.
    QTest::newRow("two portals: first tested wins")
        << "https://hnr-handball.liga.nu" + nuPath + "&back=www.sis-handball.de" + sisPath << Portal::Sis;
    // Empty, plain or foreign text gives Portal::None.
    QTest::newRow("empty") << "" << Portal::None;
    QTest::newRow("garbage") << "Mannschaft HSG Heim" << Portal::None;
    QTest::newRow("other site") << "https://www.example.com/Default.aspx?view=Mannschaft&Liga=1" << Portal::None;
}

void tst_TeamAddress::checkSportsystem()
{
    QFETCH(QString, address);
    QFETCH(Portal, portal);
    QCOMPARE(CheckSportsystem(address), portal);
}

QTEST_GUILESS_MAIN(tst_TeamAddress)
#include "tst_teamaddress.moc"
