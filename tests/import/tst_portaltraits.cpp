#include "import/PortalTraits.h"
#include "import/RuleSets.h"
#include "import/TeamAddress.h"

#include <QtTest>

Q_DECLARE_METATYPE(Portal)

// The one record per portal: each is found under its own portal, and the addresses and rule sets it names belong
// to it and to no other portal.
class TestPortalTraits : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyPortalHasItsRecord_data();
    void everyPortalHasItsRecord();
    void noRecordForNone_data();
    void noRecordForNone();
};

void TestPortalTraits::everyPortalHasItsRecord_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QString>("key"); // a stored team-page key of the portal
    QTest::newRow("SIS-Handball") << Portal::Sis << "001511503502509501000000000000000003000";
    QTest::newRow("Handball4All") << Portal::H4a << "80&score=1&teamID=2";
    QTest::newRow("nuLiga") << Portal::Nuliga
                            << "https://hnr-handball.liga.nu/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/"
                               "teamPortrait?teamtable=1";
}

void TestPortalTraits::everyPortalHasItsRecord()
{
    QFETCH(Portal, portal);
    QFETCH(QString, key);
    const PortalTraits* traits = PortalTraits::find(portal);
    QVERIFY(traits);
    QCOMPARE(Portal(traits->portal), portal);
    QVERIFY(PortalTraits::all().contains(traits));

    // The team page the portal builds from a stored key is its own, and only its own.
    const QString page = traits->teamPage(key);
    QCOMPARE(CheckSportsystem(page), portal);
    for (const PortalTraits* other : PortalTraits::all()) {
        if (other != traits)
            QVERIFY2(!other->isTeamPage(page), qPrintable(page));
    }

    // Its report rule sets are built in under its names.
    const char* prefix = traits->ruleSetPrefix;
    for (const QString& kind : {QStringLiteral("LivetickerTeams"), QStringLiteral("LivetickerErgebnis"),
                                QStringLiteral("LivetickerHeim"), QStringLiteral("LivetickerGast")}) {
        const QString name = RuleSets::nameForPortal(portal, kind);
        QCOMPARE(name, QString::fromLatin1(prefix) + kind);
        QVERIFY2(!RuleSets::builtIn(name).isEmpty(), qPrintable(name));
    }
}

void TestPortalTraits::noRecordForNone_data()
{
    QTest::addColumn<qint64>("stored"); // a team's idSportsystem
    QTest::newRow("none stored") << qint64(0);
    QTest::newRow("unknown number") << qint64(4);
    QTest::newRow("negative number") << qint64(-1);
}

void TestPortalTraits::noRecordForNone()
{
    QFETCH(qint64, stored);
    QCOMPARE(portalOf(stored), Portal::None);
    QCOMPARE(PortalTraits::find(portalOf(stored)), nullptr);
    QCOMPARE(PortalTraits::find(Portal(stored)), nullptr);
}

QTEST_GUILESS_MAIN(TestPortalTraits)
#include "tst_portaltraits.moc"
