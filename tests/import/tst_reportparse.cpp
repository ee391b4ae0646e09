/*
 * Runs the built-in report rule sets through ReportReader on stored report pages of the three
 * portals. For each report kind it checks the cut elements, the failure flag and the text the user
 * reads. fixture loads a page from the test data folder, and teamOf makes a team whose
 * idSportsystem selects the portal. parsePage covers readable pages and an error page.
 * fetchFailure checks that a failed download's text survives reading, and
 * unknownPortalReadsNothing that teams of no known portal neither fetch nor read. sidesIntoPersons
 * checks that player elements become person records.
 */
#include "core/Database.h"
#include "import/PageReader.h"
#include "import/ReportReader.h"
#include "import/ReportSource.h"

#include <QFile>
#include <QTcpServer>
#include <QtTest>

// Lets QTest columns and QFETCH carry ReportKind.
Q_DECLARE_METATYPE(ReportKind)

namespace {

// Passed to every read; the expected failure texts end with it.
const QString address = "https://kaderblick.invalid/pdfparser/parseH4A.php?id=77&h=ab";

// Reads a fixture as UTF-8 from the reports folder under KB_TEST_DATA. A missing file stops the
// whole test run through qFatal instead of failing a single row.
QString fixture(const QString& name)
{
    QFile file(QStringLiteral(KB_TEST_DATA "/reports/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

// The reader takes its portal from idSportsystem, which is set here from idOf(portal); the season
// is a fixed value.
MannschaftPtr teamOf(Portal portal)
{
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = idOf(portal);
    team->Saison = "2019/2020";
    return team;
}

} // namespace

// Reading a match report with the built-in report rule sets: one fetched page, four kinds, three portals; what the
// analysis gets, when a report cannot be read and which text the user reads.
class TestReportParse : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parsePage_data();
    void parsePage();
    void fetchFailure_data();
    void fetchFailure();
    void unknownPortalReadsNothing_data();
    void unknownPortalReadsNothing();
    void sidesIntoPersons_data();
    void sidesIntoPersons();
};

void TestReportParse::parsePage_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<ReportKind>("kind");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("elements");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("error");

    const QString sis = "sis-liveticker.html";
    const QString h4a = "h4a-report.html";
    const QString nu = "nuliga-report.html";
    const QString broken = "converter-error.html";
    const QString teamsFailure = "Hoppla: Fehler beim Parsen von " + address;
    const QString resultFailure = "Hoppla: Fehler beim Parsen des Ergebnisses bei " + address;
    const QString narrowing = "FEHLER: Leeres Ergebnis. Konnte Suchbereich nicht eingrenzen!";
    const QString untouched; // no failure

    // SIS teams come back as the two bare names; H4A and nuLiga also return the '---' line and a
    // trailing empty string.
    QTest::newRow("SIS teams") << Portal::Sis << ReportKind::SpielTeams << sis << QStringList{"HSG Nord", "TV Süd"}
                               << false << untouched;
    // The SIS result keeps the spaces around the colon ('25 : 22'), while H4A and nuLiga give
    // '25:22'. The SIS date also differs from the other two fixtures.
    QTest::newRow("SIS result") << Portal::Sis << ReportKind::SpielErgebnis << sis
                                << QStringList{"Ergebnis: 25 : 22", "Datum: 14.10.2018", "Halbzeit: 12 : 10", "---", ""}
                                << false << untouched;
    QTest::newRow("SIS home") << Portal::Sis << ReportKind::SpielerHeim << sis
                              << QStringList{"\n7\nAnna Alpha\n\n5\n3/2\n1\n2\n0\n", "\n12\nBea Berg\n\n4\n\n0\n1\n0\n",
                                             "\nA\nTom Trainer\n\n\n\n1\n\n\n"}
                              << false << untouched;
    QTest::newRow("SIS guest") << Portal::Sis << ReportKind::SpielerGast << sis
                               << QStringList{"\n3\nCara Clausen\n\n6\n2/1\n0\n0\n1\n"} << false << untouched;
    QTest::newRow("H4A teams") << Portal::H4a << ReportKind::SpielTeams << h4a
                               << QStringList{"HSG Nord", "TV Süd", "---", ""} << false << untouched;
    QTest::newRow("H4A result") << Portal::H4a << ReportKind::SpielErgebnis << h4a
                                << QStringList{"Ergebnis: 25:22", "Datum: 13.10.2018", "Halbzeit: 12:10", "---", ""}
                                << false << untouched;
    // Each H4A person line starts with '0 ', and the fixture's sum line is not among the three
    // persons.
    QTest::newRow("H4A home: the sum line goes")
        << Portal::H4a << ReportKind::SpielerHeim << h4a
        << QStringList{"0 7 Anna Alpha 5 3/2 12:30", "0 12 Bea Berg 4 40:01 55:10", "0 A Tom Trainer"} << false
        << untouched;
    QTest::newRow("H4A guest") << Portal::H4a << ReportKind::SpielerGast << h4a << QStringList{"0 3 Cara Clausen 6 2/1"}
                               << false << untouched;
    QTest::newRow("nuLiga teams") << Portal::Nuliga << ReportKind::SpielTeams << nu
                                  << QStringList{"HSG Nord", "TV Süd", "---", ""} << false << untouched;
    QTest::newRow("nuLiga result") << Portal::Nuliga << ReportKind::SpielErgebnis << nu
                                   << QStringList{"Ergebnis: 25:22", "Datum: 13.10.2018", "Halbzeit: 12:10", "---", ""}
                                   << false << untouched;
    // nuLiga gives the whole side as one element, with all persons run together and no line breaks
    // between them.
    QTest::newRow("nuLiga home") << Portal::Nuliga << ReportKind::SpielerHeim << nu
                                 << QStringList{"7Alpha--52/305:3012Beta--3AGamma--12:30"} << false << untouched;
    // The closing "--" of the last person runs into the block separator.
    QTest::newRow("nuLiga guest") << Portal::Nuliga << ReportKind::SpielerGast << nu << QStringList{"3Cara--61/2"}
                                  << false << untouched;

    // A page the rule sets do not fit (a converter's error page, a changed layout).
    QTest::newRow("SIS teams, error page: narrowing text stands")
        << Portal::Sis << ReportKind::SpielTeams << broken << QStringList{} << true << narrowing;
    // On the same error page, H4A and nuLiga teams reads fail with the address text rather than
    // the narrowing text that SIS teams show.
    QTest::newRow("H4A teams, error page: the address is named")
        << Portal::H4a << ReportKind::SpielTeams << broken << QStringList{} << true << teamsFailure;
    QTest::newRow("nuLiga teams, error page: the address is named")
        << Portal::Nuliga << ReportKind::SpielTeams << broken << QStringList{} << true << teamsFailure;
    // Result reads on the error page end in the result text naming the address and one empty
    // element, for both portals tested here.
    QTest::newRow("H4A result, error page")
        << Portal::H4a << ReportKind::SpielErgebnis << broken << QStringList{""} << true << resultFailure;
    QTest::newRow("SIS result, error page")
        << Portal::Sis << ReportKind::SpielErgebnis << broken << QStringList{""} << true << resultFailure;
    // Person reads on the error page pass the narrowing text through and return no elements, on
    // each of the three portals.
    QTest::newRow("H4A persons, error page: engine text")
        << Portal::H4a << ReportKind::SpielerHeim << broken << QStringList{} << true << narrowing;
    QTest::newRow("nuLiga persons, error page: engine text")
        << Portal::Nuliga << ReportKind::SpielerGast << broken << QStringList{} << true << narrowing;
    QTest::newRow("SIS persons, error page: engine text")
        << Portal::Sis << ReportKind::SpielerGast << broken << QStringList{} << true << narrowing;
    // The SIS teams item on a page of another portal finds no narrowing either.
    QTest::newRow("SIS teams on a nuLiga page")
        << Portal::Sis << ReportKind::SpielTeams << nu << QStringList{} << true << narrowing;
}

// Each row builds its own Database and ReportReader, so nothing read in one row carries into the
// next.
void TestReportParse::parsePage()
{
    QFETCH(Portal, portal);
    QFETCH(ReportKind, kind);
    QFETCH(QString, page);
    QFETCH(QStringList, elements);
    QFETCH(bool, failed);
    QFETCH(QString, error);

    Database db;
    const ReportReader reader(db, teamOf(portal));
    const Result<QStringList> read = reader.ParsePage(kind, fixture(page), address);
    QCOMPARE(read.value, elements);
    QCOMPARE(!read.ok(), failed);
    QCOMPARE(read.error, error);
}

// One row per reading path: teams and result go through Read, persons through ReadSide.
void TestReportParse::fetchFailure_data()
{
    QTest::addColumn<ReportKind>("kind");
    QTest::newRow("teams") << ReportKind::SpielTeams;
    QTest::newRow("result") << ReportKind::SpielErgebnis;
    QTest::newRow("persons") << ReportKind::SpielerHeim;
}

void TestReportParse::fetchFailure()
{
    QFETCH(ReportKind, kind);

    // A loopback port nobody listens on: the request is refused at once and nothing leaves the machine.
    quint16 port = 0;
    {
        // Listening on port 0 lets the system pick a free loopback port. Leaving the block
        // destroys the server, so the port is closed again by the time the fetch tries it.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        port = server.serverPort();
    }
    // The fetch below is expected to fail because this variable sends it to the closed loopback
    // port instead of the report's host.
    qputenv("KADERBLICK_REDIRECT", QByteArray("127.0.0.1:") + QByteArray::number(port));

    PageReader pages(Portal::Sis);
    Database db;
    const ReportReader reader(db, teamOf(Portal::Sis));
    const QString report = "http://liveticker.sis-handball.org/game/show/4711";
    // The fetch uses the teams rules whatever kind the row names; its empty page and error text
    // then feed the read.
    const Result<ReportPage> fetched = ReportSource::fetch(pages, reader.rules(ReportKind::SpielTeams), {report});
    const QString noPage = "Fehler: Kann Quelltext der Seite nicht laden! Bist Du online?";
    QCOMPARE(fetched.value.page, QString());
    QCOMPARE(fetched.error, noPage);

    // Reading from the report that did not come gives no text of its own: the fetch's text is the one the user reads.
    if (kind == ReportKind::SpielerHeim) {
        // The ReadSide overload takes the failed fetch result; the person list stays empty and the
        // error is the fetch's text.
        const Result<ReadPersons> read = reader.ReadSide(kind, fetched, report);
        QCOMPARE(read.value.persons.size(), 0);
        QCOMPARE(read.error, noPage);
    } else {
        const Result<QStringList> read = reader.Read(kind, fetched, report);
        QCOMPARE(read.value, QStringList{});
        QCOMPARE(read.error, noPage);
    }
    // Cleared so that later tests in the same process fetch without the redirect.
    qunsetenv("KADERBLICK_REDIRECT");
}

// A missing portal (0) and a number with no portal (4) are both written onto the team directly,
// after teamOf(Portal::None).
void TestReportParse::unknownPortalReadsNothing_data()
{
    QTest::addColumn<qint64>("stored"); // the team's idSportsystem
    QTest::newRow("none stored") << qint64(0);
    QTest::newRow("unknown number") << qint64(4);
}

void TestReportParse::unknownPortalReadsNothing()
{
    QFETCH(qint64, stored);
    auto team = teamOf(Portal::None);
    team->idSportsystem = stored;
    // The PageReader is built from the team here, so it sees the stored number too.
    PageReader pages(*team);
    Database db;
    const ReportReader reader(db, team);
    // For such a team no page is fetched and no error is reported.
    const Result<ReportPage> fetched = ReportSource::fetch(pages, reader.rules(ReportKind::SpielTeams), {address});
    QCOMPARE(fetched.value.page, QString());
    QCOMPARE(fetched.error, QString());
    for (ReportKind kind :
         {ReportKind::SpielTeams, ReportKind::SpielErgebnis, ReportKind::SpielerHeim, ReportKind::SpielerGast}) {
        // An empty page and a real H4A page give the same result for all four kinds: no elements
        // and no error.
        for (const QString& page : {QString(), fixture("h4a-report.html")}) {
            const Result<QStringList> read = reader.ParsePage(kind, page, address);
            QCOMPARE(read.value, QStringList{});
            QCOMPARE(read.error, QString());
        }
    }
}

// home holds the expected person lines and homePlayers how many of them count as players: the two
// 'S|' entries, not the 'O|' one.
void TestReportParse::sidesIntoPersons_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("home");
    QTest::addColumn<qint64>("homePlayers");
    QTest::addColumn<QStringList>("guest");

    // The same persons carry different numbers per portal (warnings 1/2/0 on SIS, 1/1/1 on H4A),
    // so each row checks that portal's reading of its own fixture.
    QTest::newRow("SIS-Handball") << Portal::Sis << "sis-liveticker.html"
                                  << QStringList{"S|Anna Alpha 7 3 2/3 1/2/0", "S|Bea Berg 12 4 0/0 0/1/0",
                                                 "O|Tom Trainer A 0 0/0 1/0/0"}
                                  << qint64(2) << QStringList{"S|Cara Clausen 3 5 1/2 0/0/1"};
    QTest::newRow("Handball4All") << Portal::H4a << "h4a-report.html"
                                  << QStringList{"S|Anna Alpha 7 3 2/3 1/1/1", "S|Bea Berg 12 4 0/0 2/2/2",
                                                 "O|Tom Trainer A 0 0/0 0/0/0"}
                                  << qint64(2) << QStringList{"S|Cara Clausen 3 5 1/2 0/0/0"};
    QTest::newRow("nuLiga") << Portal::Nuliga << "nuliga-report.html"
                            << QStringList{"S|Alpha 7 3 2/3 1/1/1", "S|Beta 12 3 0/0 0/0/0", "O|Gamma A 0 0/0 1/1/1"}
                            << qint64(2) << QStringList{"S|Cara 3 5 1/2 0/0/0"};
}

// Each side of a report read the way the analysis reads it: the elements cut per portal into the reader's pieces.
void TestReportParse::sidesIntoPersons()
{
    QFETCH(Portal, portal);
    QFETCH(QString, page);
    QFETCH(QStringList, home);
    QFETCH(qint64, homePlayers);
    QFETCH(QStringList, guest);

    Database db;
    // Formats a person as 'Name Trikot Tore m7Verwandelt/m7Gesamt
    // Verwarnung/ZweiMinuten/Disqualifikation'. The 'S|' or 'O|' at the start of the expected
    // lines is part of Name.
    const auto line = [](const SpielerPtr& p) {
        return QStringLiteral("%1 %2 %3 %4/%5 %6/%7/%8")
            .arg(p->Name, p->Trikot)
            .arg(p->Tore)
            .arg(p->m7Verwandelt)
            .arg(p->m7Gesamt)
            .arg(p->Verwarnung)
            .arg(p->ZweiMinuten)
            .arg(p->Disqualifikation);
    };
    const ReportReader reader(db, teamOf(portal));
    const QString text = fixture(page);

    const auto readSide = [&](ReportKind kind) {
        // Reads straight from the fixture text rather than from a fetch. The pair returns the
        // formatted lines together with the whole Result, for the count and error checks.
        const Result<ReadPersons> read = reader.ReadSide(kind, text, address);
        QStringList persons;
        for (const ReadPerson& person : read.value.persons)
            persons.append(line(person.person));
        return std::make_pair(persons, read);
    };
    const auto [homePersons, homeRead] = readSide(ReportKind::SpielerHeim);
    QCOMPARE(homePersons, home);
    QCOMPARE(homeRead.value.players, homePlayers);
    QCOMPARE(homeRead.error, QString());
    const auto [guestPersons, guestRead] = readSide(ReportKind::SpielerGast);
    QCOMPARE(guestPersons, guest);
    // Each fixture's guest side has one person, and that person counts as one player.
    QCOMPARE(guestRead.value.players, 1);
    QCOMPARE(guestRead.error, QString());
}

QTEST_GUILESS_MAIN(TestReportParse)
#include "tst_reportparse.moc"
