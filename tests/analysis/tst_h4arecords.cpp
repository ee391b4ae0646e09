/*
 * Checks, figure by figure, what H4a game report PDFs become once they are read. readReport parses
 * a PDF with H4aReportPdf and wraps the parsed report in a ReportPage. It then asks one
 * ReportReader for the teams, the result and each side's persons, turns each person into one
 * '|'-joined line through recordOf, and appends every error text into one string. standInSeason
 * runs a full AnalysisRun against a seeded PortalSim season and compares each row that storedRows
 * pulls from the data file with a text file that linesOf reads. lookAlikeNamesAreOnePerson passes
 * two hand-built report sides through GetSpielerDataH4A and SeasonMerge::add to check that a name
 * with odd or invisible characters merges into one season record.
 */
#include "analysis/AnalysisRun.h"
#include "analysis/SeasonMerge.h"
#include "core/DataFile.h"
#include "core/Database.h"
#include "import/H4aReportPdf.h"
#include "import/ReportReader.h"
#include "import/ReportSource.h"
#include "support/AnalysisFixture.h"
#include "support/H4aReportFiles.h"
#include "support/PortalSim.h"
#include "support/RecordingDialogs.h"
#include "support/TempDataHome.h"

#include <QFile>
#include <QTest>

namespace {

// Given as the report's address to every read; it has the same path that standInSeason counts in
// the simulator's request log.
const QString address = "http://spo.handball4all.de/misc/sboPublicReports.php?sGID=1";

// Builds the team the reader is constructed for. Only the portal id and the season are set; every
// other member keeps MannschaftObj's defaults.
MannschaftPtr h4aTeam()
{
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = idOf(Portal::H4a);
    team->Saison = "2023/2024";
    return team;
}

// One person record as the analysis stores it: name with role prefix, role, jersey, field goals, 7-metre throws
// taken and scored, warnings, suspensions, disqualifications, penalties.
QString recordOf(const SpielerObj& p)
{
    // Ten fields joined by '|'. The name already carries its role prefix, so an expected row such
    // as "S|...|Spieler|1|0|..." splits into eleven pieces, with the prefix first.
    return QStringList{p.Name,
                       p.Rolle,
                       p.Trikot,
                       QString::number(p.Tore),
                       QString::number(p.m7Gesamt),
                       QString::number(p.m7Verwandelt),
                       QString::number(p.Verwarnung),
                       QString::number(p.ZweiMinuten),
                       QString::number(p.Disqualifikation),
                       QString::number(p.Strafen)}
        .join('|');
}

// What the analysis reads of one report PDF: teams, result and the persons of each side with the players counted.
struct GameRecords
{
    QStringList facts; // home, guest, result, date, half-time
    QStringList home;
    QStringList guest;
    // Player count the reader reports for a side. It can be lower than the number of person lines
    // because officials are listed too: the 2019 home side has 14 player lines and 4 official
    // lines, and the count is 14.
    qint64 homePlayers = 0;
    qint64 guestPlayers = 0;
    // Every error text met on the way, concatenated. realReports requires it to be empty, so a
    // failure in any single step fails the row.
    QString error;
};

GameRecords readReport(const QByteArray& pdf)
{
    GameRecords out;
    // Reading goes on after a parse failure. The parse error is kept, and the texts of the later
    // steps are appended to it.
    Result<H4aReport> pdfRead = H4aReportPdf::read(pdf);
    out.error = pdfRead.error;
    // The reader takes a ReportPage result, so the parsed report is moved into an otherwise
    // default one.
    Result<ReportPage> report;
    report.value.report = std::move(pdfRead.value);
    // The reader is built over a default Database. The test looks only at the values returned, not
    // at what the database holds afterwards.
    Database db;
    const ReportReader reader(db, h4aTeam());
    const Result<QStringList> teams = reader.Read(ReportKind::SpielTeams, report, address);
    const Result<QStringList> result = reader.Read(ReportKind::SpielErgebnis, report, address);
    // The order of the concatenation fixes the order of facts: the two team names first, then the
    // result, the date and the half-time score.
    out.facts = teams.value + result.value;
    out.error += teams.error + result.error;
    // Both sides go through one loop. The two conditionals pick the list and the player count that
    // the current side fills.
    for (const ReportKind kind : {ReportKind::SpielerHeim, ReportKind::SpielerGast}) {
        const Result<ReadPersons> persons = reader.ReadSide(kind, report, address);
        out.error += persons.error;
        QStringList& records = kind == ReportKind::SpielerHeim ? out.home : out.guest;
        (kind == ReportKind::SpielerHeim ? out.homePlayers : out.guestPlayers) = persons.value.players;
        for (const ReadPerson& person : persons.value.persons) {
            out.error += person.error;
            // A person entry without a parsed person still gives a line, "(none)". A dropped
            // person therefore shows as a mismatch at its position instead of as a shorter list.
            records.append(person.person ? recordOf(*person.person) : QStringLiteral("(none)"));
        }
    }
    return out;
}

// The stored lines of the analysed team, game by game in the order stored, each person in the order stored.
QStringList storedRows(Database& db)
{
    // The query joins each player line with its game and its person, and LEFT JOINs the game-team
    // link, so a line without a link still appears with empty anzSpieler and HeimAus cells.
    // Ordering by game id and then line id gives the storage order that the expected file follows.
    QStringList rows;
    Statement q = db.prepare(
        "SELECT g.`lkLiveticker`, g.`Datum`, g.`Ergebnis`, g.`ErgebnisHZ`, g.`Heimmannschaft`, g.`Gastmannschaft`, "
        "m.`anzSpieler`, m.`HeimAus`, p.`Name`, p.`Rolle`, l.`Rolle`, l.`Trikot`, l.`Tore`, l.`m7Gesamt`, "
        "l.`m7Verwandelt`, l.`Verwarnung`, l.`ZweiMinuten`, l.`Disqualifikation` "
        "FROM `rSpielerSpiel` l JOIN `tSpiel` g ON g.`id` = l.`idSpiel` JOIN `tSpieler` p ON p.`id` = l.`idSpieler` "
        "LEFT JOIN `rSpielMannschaft` m ON m.`idSpiel` = g.`id` ORDER BY g.`id`, l.`id`");
    while (q.next()) {
        QStringList cells;
        // The 18 matches the number of selected columns. Adding a column to the query needs this
        // count and the expected file changed with it.
        for (int c = 0; c < 18; ++c)
            cells.append(q.text(c));
        rows.append(cells.join('|'));
    }
    // A failed query adds the database's failure text as a last row. The failure then shows in the
    // comparison instead of passing as a shorter list.
    if (db.hasError())
        rows.append(db.failure());
    return rows;
}

// A file that cannot be opened gives a single line naming its path, so the comparison fails with
// the path in view.
QStringList linesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {"missing " + path};
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    // Trailing empty lines are dropped. The final newline that the KB_DUMP output writes therefore
    // adds no empty expected row.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// The person records a Handball4All report PDF gives, figure by figure: the two real reports and the stand-in's
// season, as stored rows. The tables were taken from the program's reading of these reports and pin every figure,
// so a change in how a report becomes person records cannot shift one unnoticed.
class TestH4aRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void realReports_data();
    void realReports();
    void standInSeason();
    void lookAlikeNamesAreOnePerson_data();
    void lookAlikeNamesAreOnePerson();
};

void TestH4aRecords::realReports_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("facts");
    QTest::addColumn<QStringList>("home");
    QTest::addColumn<qint64>("homePlayers");
    QTest::addColumn<QStringList>("guest");
    QTest::addColumn<qint64>("guestPlayers");

    // In these tables the last figure is the sum of the three before it. The 2019 home jersey 25
    // has 1 warning and 2 suspensions, so its penalties are 3. Jersey 29 has 4 field goals beside
    // 5 of 5 seven-metre throws, so its goals from throws are not counted as field goals.
    QTest::newRow("2019, penalty kinds and 7-metre goals")
        << QString("report-bhv-mvl-210312-2019-01.pdf")
        << QStringList{"TSV Germania Malsch", "SV Langensteinbach", "24:22", "26.01.2019", "10:7"}
        << QStringList{"S|Daniel Brown|Spieler|1|0|0|0|0|0|0|0",
                       "S|Mikka Jenne|Spieler|3|0|0|0|0|1|0|1",
                       "S|Lukas Olbert|Spieler|7|0|0|0|0|0|0|0",
                       "S|Philipp Schäffner|Spieler|8|0|0|0|0|0|0|0",
                       "S|Markus Müller|Spieler|13|0|0|0|0|0|0|0",
                       "S|Holger Hipp|Spieler|14|0|0|0|0|0|0|0",
                       "S|Philipp Schay|Spieler|15|4|0|0|0|0|0|0",
                       "S|Sebastian Eisend|Spieler|16|0|0|0|0|0|0|0",
                       "S|Yannic Spieler|Spieler|18|0|0|0|0|0|0|0",
                       "S|Julian Funkert|Spieler|21|1|0|0|0|1|0|1",
                       "S|Dennis Schnurr|Spieler|22|2|0|0|0|0|0|0",
                       "S|Marius Jörres|Spieler|25|8|0|0|1|2|0|3",
                       "S|Christian Breitenstein|Spieler|29|4|5|5|0|0|0|0",
                       "S|Andreas Walz|Spieler|33|0|0|0|1|0|0|1",
                       "O|Dominik Eipl|Offizieller|A|0|0|0|0|0|0|0",
                       "O|Christian Koch|Offizieller|B|0|0|0|0|0|0|0",
                       "O|Moritz Fröhlich|Offizieller|C|0|0|0|0|0|0|0",
                       "O|Marcel Feldpausch|Offizieller|D|0|0|0|0|0|0|0"}
        << qint64(14)
        << QStringList{"S|David Bergen|Spieler|4|0|0|0|0|0|0|0",      "S|Julian Mayer|Spieler|10|0|0|0|0|0|0|0",
                       "S|Robin Heimann|Spieler|12|0|0|0|0|0|0|0",    "S|Thomas Edelmann|Spieler|15|0|0|0|0|1|0|1",
                       "S|Christian Kramer|Spieler|18|1|0|0|0|1|0|1", "S|Simon Leufen|Spieler|20|0|0|0|0|0|0|0",
                       "S|Dominik Mey|Spieler|21|0|0|0|0|0|0|0",      "S|Felix Diebold|Spieler|23|1|0|0|0|0|0|0",
                       "S|Max Bodemer|Spieler|42|3|0|0|0|0|0|0",      "S|Daniel Diessner|Spieler|44|7|1|0|0|0|0|0",
                       "S|Tim Kusterer|Spieler|49|0|0|0|1|0|0|1",     "S|Leon Birk|Spieler|85|5|0|0|1|0|0|1",
                       "S|Robert Wowra|Spieler|87|3|2|2|0|0|0|0",     "O|Richard Gärtner|Offizieller|A|0|0|0|0|0|0|0",
                       "O|Roni Mesic|Offizieller|C|0|0|0|0|0|0|0"}
        << qint64(13);
    // Three players of the 2019 home side appear here under other jersey numbers. An official
    // without a name is read as "N.N. N.N. (A)" on both sides. A missed throw counts in the throws
    // taken only: guest jersey 6 has 1 taken and 0 scored.
    QTest::newRow("2023, number change and placeholder official")
        << QString("report-barnt-mbzl-221412-2023-10.pdf")
        << QStringList{"TSV Rot-Malsch 4", "TB Neckarsteinach 2", "39:25", "29.10.2023", "16:10"}
        << QStringList{"S|Fabien Förderer|Spieler|2|1|0|0|0|0|0|0",
                       "S|Gabriel Livaja|Spieler|5|8|0|0|0|0|0|0",
                       "S|Philipp Schäffner|Spieler|6|5|1|1|0|0|0|0",
                       "S|Sascha Degenkolbe|Spieler|7|0|0|0|0|0|0|0",
                       "S|Michael Stegmüller|Spieler|8|2|0|0|0|0|0|0",
                       "S|Uli Hertenstein|Spieler|9|0|1|1|1|0|0|1",
                       "S|Alexander Steger|Spieler|12|0|0|0|0|0|0|0",
                       "S|Tobias Emmerich|Spieler|13|1|0|0|1|0|0|1",
                       "S|Daniel Brown|Spieler|14|5|0|0|0|0|0|0",
                       "S|Fabian Schmitt|Spieler|17|7|0|0|0|0|0|0",
                       "S|Christian Breitenstein|Spieler|19|2|0|0|0|0|0|0",
                       "S|Benjamin Mahmoud|Spieler|21|1|0|0|1|0|0|1",
                       "S|Sven Hoffmann|Spieler|24|5|0|0|0|0|0|0",
                       "S|Jan Thome|Spieler|99|0|0|0|0|0|0|0",
                       "O|N.N. N.N. (A)|Offizieller|A|0|0|0|0|0|0|0"}
        << qint64(14)
        << QStringList{"S|Heiko Huber|Spieler|1|0|0|0|0|0|0|0",      "S|Felix Molter|Spieler|2|5|0|0|0|0|0|0",
                       "S|Felix Raab|Spieler|5|8|0|0|0|0|0|0",       "S|Tom Lischke|Spieler|6|0|1|0|0|0|0|0",
                       "S|Timo Böhm|Spieler|7|2|0|0|0|0|0|0",        "S|Sascha Walter|Spieler|8|1|0|0|0|0|0|0",
                       "S|Daniel Schüler|Spieler|9|1|0|0|0|0|0|0",   "S|Felix Heiden|Spieler|12|1|0|0|0|0|0|0",
                       "S|Felix Völker|Spieler|14|0|0|0|0|0|0|0",    "S|Timothy Herbst|Spieler|15|1|0|0|0|0|0|0",
                       "S|Torben Heckmann|Spieler|19|0|0|0|0|1|0|1", "S|Michael Glaser|Spieler|33|6|2|0|0|0|0|0",
                       "S|Christoph Klein|Spieler|64|0|0|0|0|0|0|0", "O|N.N. N.N. (A)|Offizieller|A|0|0|0|0|0|0|0"}
        << qint64(13);
}

// h4aReportFile supplies the PDF bytes for the row's file name. Each part is compared on its own,
// so a failure points at the part that differs.
void TestH4aRecords::realReports()
{
    QFETCH(QString, file);
    QFETCH(QStringList, facts);
    QFETCH(QStringList, home);
    QFETCH(qint64, homePlayers);
    QFETCH(QStringList, guest);
    QFETCH(qint64, guestPlayers);

    const GameRecords read = readReport(h4aReportFile(file));
    // The error text is compared first, because a non-empty error explains the mismatches that
    // would follow it.
    QCOMPARE(read.error, QString());
    QCOMPARE(read.facts, facts);
    QCOMPARE(read.home, home);
    QCOMPARE(read.guest, guest);
    QCOMPARE(read.homePlayers, homePlayers);
    QCOMPARE(read.guestPlayers, guestPlayers);
}

// The stand-in's Handball4All demo team analysed from its report PDFs: every stored line of the season.
void TestH4aRecords::standInSeason()
{
    // The temporary home and the recording dialogs stay alive for the whole test. The fixed seed
    // and the game count are what let this season's rows match a stored file.
    TempDataHome home;
    RecordingDialogs dialogs;
    PortalSim sim({"--seed", "1", "--games", "18"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
    std::unique_ptr<Database> db = TempDataHome::makeDataFile();
    QVERIFY(db);
    QString failure;
    // registerDemoTeam reports trouble through failure, which is checked before the analysis is
    // run.
    AnalysisSnapshot snapshot = AnalysisFixture::registerDemoTeam(*db, sim, PortalSim::H4a, failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    AnalysisRun run;
    QVERIFY(AnalysisFixture::runToEnd(run, snapshot));
    QCOMPARE(run.results().ErrorMsg, QString());
    QCOMPARE(run.results().unreadReports, QStringList());
    // Read from the report PDFs, not from a conversion service.
    qsizetype pdfs = 0;
    // Each request for the report path counts once. Equality with the number of analysed games
    // needs exactly one such fetch per game, so a repeated or a skipped report fetch fails this
    // check.
    for (const PortalSim::Request& r : sim.requestLog())
        pdfs += r.pathAndQuery.startsWith("/misc/sboPublicReports.php?sGID=") ? 1 : 0;
    QCOMPARE(pdfs, run.results().arrSpiele.size());

    const QStringList rows = storedRows(*db);
    // The rows of this run for a file of its own, when the stand-in's season is changed on purpose (see the README).
    if (qEnvironmentVariableIsSet("KB_DUMP")) {
        // The dump is written before any comparison, so it is produced even when the rows differ.
        // If the file cannot be opened, nothing is written and the test goes on.
        QFile f(qEnvironmentVariable("KB_DUMP"));
        if (f.open(QIODevice::WriteOnly))
            f.write(rows.join('\n').toUtf8() + "\n");
    }
    // KB_TEST_DATA is a string-literal macro that the compiler joins with the relative path.
    const QStringList expected = linesOf(QStringLiteral(KB_TEST_DATA "/h4a-season/stored-rows.txt"));
    // Requiring more than 100 lines catches a missing or truncated file. linesOf returns a single
    // line for a missing file, which would otherwise fail only at the final size check.
    QVERIFY(expected.size() > 100);
    // Rows are compared line by line up to the shorter list, so the first differing row is
    // reported with its text. The size check after the loop makes an extra or a missing tail row
    // fail too.
    for (qsizetype i = 0; i < std::min(rows.size(), expected.size()); ++i)
        QCOMPARE(rows.at(i), expected.at(i));
    QCOMPARE(rows.size(), expected.size());
}

// Each row puts one character that shows as nothing, a control character, a blank braille cell or
// a broken surrogate into the name: at the start, inside a word, between the words or at the end.
void TestH4aRecords::lookAlikeNamesAreOnePerson_data()
{
    // How the player "Müller, Moritz" of the first game is written in the second one's report.
    QTest::addColumn<QString>("written");
    QTest::newRow("combining grapheme joiner") << QString("Mül\u034fler, Moritz");
    QTest::newRow("emoji variation selector") << QString("Müller, Moritz\ufe0f");
    QTest::newRow("Mongolian variation selector") << QString("Mül\u180bler, Moritz");
    QTest::newRow("Hangul choseong filler") << QString("Müller, \u115fMoritz");
    QTest::newRow("Hangul filler") << QString("Müller,\u3164 Moritz");
    QTest::newRow("halfwidth Hangul filler") << QString("\uffa0Müller, Moritz");
    // U+E0100 lies beyond the basic plane, so the QString holds it as two UTF-16 units.
    QTest::newRow("variation selector beyond the first plane") << QString("Müller, Moritz\U000E0100");
    QTest::newRow("control character between the words") << QString("Müller,\u0001Moritz");
    QTest::newRow("blank braille cell between the words") << QString("Müller,\u2800Moritz");
    // A low surrogate with no high surrogate before it. The next row puts a low surrogate before a
    // high one, so neither string holds a valid pair.
    QTest::newRow("surrogate without its other half") << QString("Müller, Moritz") + QChar(0xdc00);
    QTest::newRow("surrogate halves the wrong way round")
        << QString("Mü") + QChar(0xdc00) + QChar(0xd800) + QString("ller, Moritz");
}

// A name written with characters that show as nothing, or with a control character or a blank of another kind
// between its words, looks like the name without them: it is the same person, with the figures of both games.
void TestH4aRecords::lookAlikeNamesAreOnePerson()
{
    QFETCH(QString, written);
    H4aReport::Side first;
    // Each person entry holds the jersey, the name, the goals, the 7-metre text and three time
    // lists. The one time in the first game's first list becomes Verwarnung 1, and the one time in
    // the second game's second list becomes ZweiMinuten 1.
    first.persons = {{"7", "Müller, Moritz", 2, "", {"12:00"}, {}, {}}};
    H4aReport::Side second;
    // In the second game the name has the variant spelling, 3 goals and the 7-metre text "2/1",
    // meaning 2 taken and 1 scored. Merged with the first game's 2 goals, 2 + 3 = 5 less the 1
    // scored throw gives Tore 4.
    second.persons = {{"7", written, 3, "2/1", {}, {"20:00"}, {}}};
    SpielerDict season;
    // game is the index each add receives, 0 and then 1; the parts of SpielBeteiligungTore follow
    // that order.
    qint64 game = 0;
    for (const H4aReport::Side* side : {&first, &second}) {
        const ReadPersons read = ReportReader::GetSpielerDataH4A(*side);
        // Each side must yield exactly one person, so a name that the reading splits or drops
        // fails here before the merge is checked.
        QCOMPARE(read.persons.size(), 1);
        SeasonMerge::add(season, read.persons.at(0).person, game++);
    }
    // A single key with the plain name means the merge matched the variant to the first game's
    // person. The key carries the "S|" prefix, like the record names.
    QCOMPARE(season.keys(), QStringList{"S|Müller, Moritz"});
    const SpielerObj& player = *season.values().at(0);
    QCOMPARE(player.AnzSpiele, 2);
    // Field goals: the report's goals less the 7-metre goals.
    QCOMPARE(player.Tore, 4);
    QCOMPARE(player.m7Gesamt, 2);
    QCOMPARE(player.m7Verwandelt, 1);
    QCOMPARE(player.Verwarnung, 1);
    QCOMPARE(player.ZweiMinuten, 1);
    // Each '|' part reads game index-field goals-7-metre taken/scored. Game 0 has 2 field goals
    // and 0/0. Game 1 has 3 goals less 1 scored throw, which gives 2, and keeps 2/1.
    QCOMPARE(player.SpielBeteiligungTore, "0-2-0/0|1-2-2/1");
}

QTEST_GUILESS_MAIN(TestH4aRecords)
#include "tst_h4arecords.moc"
