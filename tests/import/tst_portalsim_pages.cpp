// The stand-in's pages run through the built-in rule sets give the RawData the import's readers expect, with
// figures that agree with each other; its published rule-set file carries the 26 rule sets under their download
// names.

#include "core/Database.h"
#include "core/Http.h"
#include "import/PageReader.h"
#include "import/ReportReader.h"
#include "import/ReportSource.h"
#include "import/RuleParser.h"
#include "import/RuleSets.h"
#include "support/PortalSim.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTest>

namespace {

// A RawData text cut into its blocks, the last (the round that ended the run) dropped.
QStringList blocks(const QString& raw)
{
    // Splitting on the separator leaves every block ending with its own newline, and it leaves
    // whatever follows the final separator as the last piece. For "a\n---b\n---c", split gives
    // ["a\n", "b\n", "c"], and only the first two are kept. An empty text splits into one empty
    // piece, so the result is an empty list.
    QStringList pieces = raw.split(QStringLiteral("---"));
    pieces.removeLast();
    return pieces;
}

// The values of one item over all blocks.
QStringList values(const QString& raw, const QString& item)
{
    // A line counts only if it starts with the item name followed by ": ". The value is everything
    // after the name plus those two characters, so "Mannschaften: TV Ost" gives "TV Ost". Lines of
    // other items in the same block are skipped.
    QStringList result;
    for (const QString& block : blocks(raw))
        for (const QString& line : block.split(u'\n'))
            if (line.startsWith(item + QStringLiteral(": ")))
                result.append(line.mid(item.size() + 2));
    return result;
}

// Each name is compared by its full count against the current best. Because the comparison is
// strict, a tie keeps the name seen first. For ["A", "B", "A"], A (2) replaces the empty start and
// B (1) does not beat it. An empty list returns an empty string.
QString mostFrequent(const QStringList& names)
{
    QString best;
    for (const QString& name : names)
        if (names.count(name) > names.count(best))
            best = name;
    return best;
}

// Gives the hex SHA-1 of the key's UTF-8 bytes, which the report addresses below carry as their h
// parameter. windows1252Pages builds the same digest inline for a literal key.
QString digest(const QString& id)
{
    return QString::fromLatin1(QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// The expression is compiled once for all calls. It is used to check that names with umlauts or ß
// come through the reader's decoding intact.
bool hasUmlaut(const QStringList& names)
{
    static const QRegularExpression umlaut(QStringLiteral("[äöüÄÖÜß]"));
    return std::any_of(names.cbegin(), names.cend(), [](const QString& n) { return umlaut.match(n).hasMatch(); });
}

} // namespace

// Each test starts its own PortalSim from its arguments and checks isRunning before making any
// request. Pages are read through PageReader with the built-in rule sets, and figures from
// different rule sets are cross-checked. Examples are table totals against each other, games
// played against ticker keys, and players' goals against the score.
class TestPortalSimPages : public QObject
{
    Q_OBJECT

    // Other seeds give other clubs, squads and results; the layouts must hold for all of them.
    static void seeds()
    {
        // This is the single data column that the three per-seed tests share through their _data
        // slots.
        QTest::addColumn<QString>("seed");
        QTest::newRow("seed 1") << "1";
        QTest::newRow("seed 4711") << "4711";
        QTest::newRow("seed 20240") << "20240";
    }

private slots:
    void sisTeamPageTableAndReport_data() { seeds(); }

    // The checks run as a chain: the team page gives the schedule and own team, then the ticker
    // keys and table link. The table link leads to the league and table, and the first key leads
    // to the ticker. Each step uses values found in the step before.
    void sisTeamPageTableAndReport()
    {
        QFETCH(QString, seed);
        PortalSim sim({QStringLiteral("--seed"), seed});
        QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
        PageReader reader(Portal::Sis);
        const QString teamPage = sim.demoAddress(PortalSim::Sis);

        // The rule set yields the home and guest name for each game, so a season of 18 games gives
        // 36 names.
        const QString teams = reader.GetRawData(QStringLiteral("Mannschaften"), teamPage).value;
        const QStringList schedule = values(teams + u'\n', QStringLiteral("Mannschaften"));
        QCOMPARE(schedule.size(), 36); // 18 games, unplayed ones included
        QVERIFY(hasUmlaut(schedule));
        // The own team is in every game, so it is the most frequent name with exactly 18 entries;
        // every other team meets it only twice.
        const QString own = mostFrequent(schedule);
        QCOMPARE(schedule.count(own), 18);

        const QStringList keys = values(reader.GetRawData(QStringLiteral("LinkLiveticker"), teamPage).value + u'\n',
                                        QStringLiteral("LinkLiveticker"));
        // Keys exist only for played games, so this range means the simulated season is part-way
        // through, with at least one game unplayed.
        QVERIFY(keys.size() >= 10 && keys.size() < 18); // played games only

        const QString link = reader.GetRawData(QStringLiteral("LinkTabelle"), teamPage).value;
        QString key = link;
        // The raw value holds the "LinkTabelle: " prefix (13 characters), the "---" separator (3)
        // and a newline. Removing the three in turn leaves only the league key appended to the
        // table address.
        key.remove(key.indexOf(QStringLiteral("LinkTabelle: ")), 13);
        key.remove(key.indexOf(QStringLiteral("---")), 3);
        key.remove(key.indexOf(u'\n'), 1);
        const QString tableAddress = QStringLiteral("http://www.sis-handball.de/default.aspx?view=Tabelle&Liga=") + key;

        // value(i) returns an empty string when the answer has fewer lines, so a short answer
        // fails the checks instead of going out of range.
        const QStringList ligaSaison = reader.GetRawData(QStringLiteral("LigaSaison"), tableAddress).value.split(u'\n');
        QVERIFY(ligaSaison.value(0).startsWith(QStringLiteral("Liga: Männer")));
        QCOMPARE(ligaSaison.value(1), QStringLiteral("Saison: Saison 2024/25"));

        const QStringList rows = blocks(reader.GetRawData(QStringLiteral("Tabelle"), tableAddress).value);
        // There are ten rows, one per team of the league.
        QCOMPARE(rows.size(), 10);
        int goalsFor = 0, goalsAgainst = 0, won = 0, lost = 0;
        bool ownRowFound = false;
        for (const QString& row : rows) {
            // trimmed drops the newline that each block after the first starts with, so the place
            // is at index 0.
            const QStringList lines = row.trimmed().split(u'\n');
            // The built-in set yields the place first, then link, name and one cell per line.
            QCOMPARE(lines.size(), 10);
            QVERIFY(lines.at(1).startsWith(QStringLiteral("LinkMannschaft: 0015")));
            QVERIFY(lines.at(2).startsWith(QStringLiteral("Mannschaft: ")));
            QVERIFY(lines.at(3).startsWith(QStringLiteral("SpieleGUVToreDiffPunkte: <td>")));
            // The games cell holds played/total, for example "14/18" when there are 14 ticker
            // keys. This ties every row to the demo team's played games.
            QCOMPARE(lines.at(3).section(QStringLiteral("<td>"), 1).section(QStringLiteral("</td>"), 0, 0),
                     QStringLiteral("%1/18").arg(keys.size()));
            // Takes the text between the first "<td>" and the next '<'. For example, "x:
            // <td>7</td>" gives "7".
            const auto cell = [&](int i) { return lines.at(i).section(QStringLiteral("<td>"), 1).section(u'<', 0, 0); };
            // Across a whole league, each win is another team's loss and each goal scored is one
            // conceded. So the sums of columns 4 and 6, and of both halves of column 7, must match
            // below.
            won += cell(4).toInt();
            lost += cell(6).toInt();
            goalsFor += cell(7).section(u':', 0, 0).toInt();
            goalsAgainst += cell(7).section(u':', 1).toInt();
            // The difference cell must equal goals for minus goals against. For example, "30:25"
            // must have 5.
            QCOMPARE(cell(8).toInt(), cell(7).section(u':', 0, 0).toInt() - cell(7).section(u':', 1).toInt());
            // A plain substring test is enough here, because the own name comes from the same rule
            // set family.
            ownRowFound = ownRowFound || row.contains(own);
        }
        QVERIFY(ownRowFound);
        QCOMPARE(goalsFor, goalsAgainst);
        QCOMPARE(won, lost);

        // The first game's live ticker.
        const QString ticker = QStringLiteral("http://liveticker.sis-handball.org/game/show/") + keys.first();
        const QStringList result =
            reader.rpParse(RuleSets::forPortal(Portal::Sis, QStringLiteral("LivetickerErgebnis")), ticker)
                .value.split(u'\n');
        QCOMPARE(result.size(), 5);
        QVERIFY(result.at(0).startsWith(QStringLiteral("Ergebnis: ")));
        QVERIFY(result.at(1).startsWith(QStringLiteral("Datum: ")));
        QVERIFY(result.at(2).startsWith(QStringLiteral("Halbzeit: ")));
        // mid(10) strips "Ergebnis: ", so "Ergebnis: 28:25" leaves "28:25". section later picks
        // the home (0) or guest (1) half.
        const QString score = result.at(0).mid(10);
        const QStringList names =
            values(reader.rpParse(RuleSets::forPortal(Portal::Sis, QStringLiteral("LivetickerTeams")), ticker).value,
                   QStringLiteral("Mannschaft"));
        QCOMPARE(names.size(), 2);
        // The team page and the ticker must give the own team in the same spelling, umlauts
        // included.
        QVERIFY(names.contains(own));

        const QStringList kinds = {QStringLiteral("LivetickerHeim"), QStringLiteral("LivetickerGast")};
        // Side 0 reads the home set and side 1 the guest set, matching the order of the two halves
        // of the score.
        for (int side = 0; side < 2; ++side) {
            QString raw = reader.rpParse(RuleSets::forPortal(Portal::Sis, kinds.at(side)), ticker).value;
            // Once the prefix and cell tags are removed, each person is a block with one value per
            // line.
            raw.remove(QStringLiteral("Spieler: "));
            raw.remove(QStringLiteral("<td>"));
            raw.remove(QStringLiteral("</td>"));
            QStringList people = raw.split(QStringLiteral("---"));
            // The first block is the heading row. The last is the text after the final separator.
            people.removeFirst(); // heading row
            people.removeLast();
            QVERIFY(people.size() >= 12);
            int goals = 0, officials = 0;
            for (const QString& person : people) {
                const QStringList cells = person.split(u'\n');
                QVERIFY(cells.size() >= 9);
                // Each block after a separator begins with a newline, so cell 0 is empty.
                QVERIFY(cells.at(0).isEmpty());
                QVERIFY(!cells.at(2).trimmed().isEmpty());
                // A positive number in cell 1 marks a player whose cell 4 holds goals. Anything
                // that does not parse gives 0, so that person counts as an official.
                if (cells.at(1).toInt() > 0)
                    goals += cells.at(4).toInt();
                else
                    ++officials;
            }
            QVERIFY(officials >= 2 && officials <= 4);
            // The players' goals on each side must add up to that side's half of the ticker score.
            QCOMPARE(goals, score.section(u':', side, side).toInt());
        }
    }

    void demoTeamPlaysHalfAtHome_data()
    {
        QTest::addColumn<QString>("seed");
        QTest::addColumn<int>("games");
        QTest::newRow("18 games, seed 1") << "1" << 18;
        QTest::newRow("18 games, seed 4711") << "4711" << 18;
        // The 30-game row reuses seed 1, so only the season length differs from the first row.
        QTest::newRow("30 games") << "1" << 30;
    }

    void demoTeamPlaysHalfAtHome()
    {
        // A double round robin as a real season has it: the second half mirrors the first, so the demo team's
        // home/away statistics have as many games on each side.
        QFETCH(QString, seed);
        QFETCH(int, games);
        // --games sets the season length that the simulator builds its schedule from.
        PortalSim sim({QStringLiteral("--seed"), seed, QStringLiteral("--games"), QString::number(games)});
        QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
        PageReader reader(Portal::Sis);
        const QString teamPage = sim.demoAddress(PortalSim::Sis);
        // Home team, then guest, for every game of the schedule.
        const QStringList schedule = values(reader.GetRawData(QStringLiteral("Mannschaften"), teamPage).value + u'\n',
                                            QStringLiteral("Mannschaften"));
        QCOMPARE(schedule.size(), 2 * games);
        const QString own = mostFrequent(schedule);
        int home = 0;
        int away = 0;
        // The schedule alternates home and guest, so an even index is a home slot and an odd one
        // is an away slot. For example, index 4 is the home team of the third game.
        for (int index = 0; index < schedule.size(); ++index) {
            if (schedule.at(index) == own)
                ++(index % 2 == 0 ? home : away);
        }
        // A double round robin splits evenly: 18 games give 9 home and 9 away, and 30 games give
        // 15 each.
        QCOMPARE(home, games / 2);
        QCOMPARE(away, games / 2);
    }

    void handball4AllTeamPageAndReport_data() { seeds(); }

    void handball4AllTeamPageAndReport()
    {
        QFETCH(QString, seed);
        PortalSim sim({QStringLiteral("--seed"), seed});
        QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
        PageReader reader(Portal::H4a);
        const QString teamPage = sim.demoAddress(PortalSim::H4a);

        QStringList schedule = values(reader.GetRawData(QStringLiteral("Mannschaften"), teamPage).value + u'\n',
                                      QStringLiteral("Mannschaften"));
        // Here each game adds three entries instead of two, 3 × 18 = 54.
        QCOMPARE(schedule.size(), 54); // league code, home, guest per game
        const QString code = schedule.first();
        QCOMPARE(schedule.count(code), 18);
        // The league code also appears 18 times. Without this removal it would tie with the own
        // team and, coming first, win in mostFrequent.
        schedule.removeAll(code);
        const QString own = mostFrequent(schedule);
        QCOMPARE(schedule.count(own), 18);
        QVERIFY(hasUmlaut(schedule));

        // Here the league and season are read from the team page itself, with the season carrying
        // no "Saison " prefix as it does on the table page.
        const QStringList ligaSaison = reader.GetRawData(QStringLiteral("LigaSaison"), teamPage).value.split(u'\n');
        QVERIFY(ligaSaison.value(0).startsWith(QStringLiteral("Liga: Männer")));
        QCOMPARE(ligaSaison.value(1), QStringLiteral("Saison: 2024/25"));

        const QStringList rows = blocks(reader.GetRawData(QStringLiteral("Tabelle"), teamPage).value);
        QCOMPARE(rows.size(), 10);
        bool ownRowFound = false;
        for (const QString& row : rows) {
            const QStringList lines = row.trimmed().split(u'\n');
            // The rows come back with 13 lines and the cells still as raw HTML. The checks pin the
            // cell class at each fixed position that later steps read.
            QCOMPARE(lines.size(), 13);
            QVERIFY(lines.at(0).startsWith(QStringLiteral("LinkMannschaft: 56&score=104321&teamID=")));
            QVERIFY(lines.at(1).startsWith(QStringLiteral("Mannschaft: ")));
            for (int i : {3, 4, 5, 6})
                QVERIFY(lines.at(i).startsWith(QStringLiteral("<td class=\"gac\">")));
            for (int i : {7, 10})
                QVERIFY(lines.at(i).startsWith(QStringLiteral("<td class=\"gasr\">")));
            for (int i : {9, 12})
                QVERIFY(lines.at(i).startsWith(QStringLiteral("<td class=\"gasl\">")));
            ownRowFound = ownRowFound || row.contains(own);
        }
        QVERIFY(ownRowFound);

        const QStringList keys = values(reader.GetRawData(QStringLiteral("LinkLiveticker"), teamPage).value + u'\n',
                                        QStringLiteral("LinkLiveticker"));
        QVERIFY(keys.size() >= 10 && keys.size() < 18);
        // The report address carries the key as id and its SHA-1 hex digest as h, built the same
        // way the simulator serves converted reports.
        const QString report = QStringLiteral("https://kaderblick.invalid/pdfparser/parseH4A.php?id=") + keys.first() +
                               QStringLiteral("&h=") + digest(keys.first());
        const QStringList result =
            reader.rpParse(RuleSets::forPortal(Portal::H4a, QStringLiteral("LivetickerErgebnis")), report)
                .value.split(u'\n');
        QCOMPARE(result.size(), 5);
        const QString score = result.at(0).mid(10);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+:\\d+$")).match(score).hasMatch());
        const QStringList teams =
            reader.rpParse(RuleSets::forPortal(Portal::H4a, QStringLiteral("LivetickerTeams")), report)
                .value.split(u'\n');
        // The result has four lines, of which only the first two prefixes are checked here.
        QCOMPARE(teams.size(), 4);
        QVERIFY(teams.at(0).startsWith(QStringLiteral("MannschaftHeim: ")));
        QVERIFY(teams.at(1).startsWith(QStringLiteral("MannschaftGast: ")));

        const QStringList kinds = {QStringLiteral("LivetickerHeim"), QStringLiteral("LivetickerGast")};
        for (int side = 0; side < 2; ++side) {
            QString raw = reader.rpParse(RuleSets::forPortal(Portal::H4a, kinds.at(side)), report).value;
            // Turning the prefix into "0 " and removing the newlines makes each person one
            // space-separated line. Token 0 is the marker and token 1 starts the name.
            raw.replace(QStringLiteral("Spieler: "), QStringLiteral("0 "));
            raw.remove(u'\n');
            QStringList people = raw.split(QStringLiteral("---"));
            QVERIFY(
                people.value(people.size() - 2).contains(QStringLiteral("Strafen gesamt"))); // dropped by the reader
            // This drops the text after the final separator and the totals row before it, so only
            // persons remain.
            people.removeLast();
            people.removeLast();
            int goals = 0;
            for (const QString& person : people) {
                const QStringList tokens = person.split(u' ');
                QCOMPARE(tokens.at(0), QStringLiteral("0"));
                QVERIFY(!tokens.at(1).isEmpty());
                // Every token from the fourth on that parses as an integer is added to goals, and
                // non-numeric tokens are skipped.
                for (const QString& token : tokens.mid(3)) {
                    bool number = false;
                    const int value = token.toInt(&number);
                    if (number)
                        goals += value;
                }
            }
            QCOMPARE(goals, score.section(u':', side, side).toInt());
        }
    }

    void nuligaTeamPageAndReport_data() { seeds(); }

    void nuligaTeamPageAndReport()
    {
        QFETCH(QString, seed);
        PortalSim sim({QStringLiteral("--seed"), seed});
        QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
        PageReader reader(Portal::Nuliga);
        const QString teamPage = sim.demoAddress(PortalSim::Nuliga);

        // The game-row fragments hold line ends, so read the blocks whole as the team-name step does.
        QString raw = reader.GetRawData(QStringLiteral("Mannschaften"), teamPage).value;
        // The prefix and all newlines go before the split, so each game row becomes a single
        // piece. The text after the final separator is dropped.
        raw.remove(QStringLiteral("Mannschaften: "));
        raw.remove(u'\n');
        QStringList rows = raw.split(QStringLiteral("---"));
        rows.removeLast();
        // Nine teams, an odd number: 16 games and two byes in 18 rounds. The game-list rule matches rows by their
        // hall link, so the bye row that carries one comes along and the one without does not.
        QCOMPARE(rows.size(), 17);
        QStringList schedule;
        for (QString row : rows) {
            // Tabs and quotes are stripped so the cell marker matches exactly. The split then
            // gives the text before, the home cell and the guest cell.
            row.remove(u'\t');
            row.remove(u'"');
            const QStringList cells = row.split(QStringLiteral("<td nowrap=nowrap>"));
            QCOMPARE(cells.size(), 3);
            // The home name ends at "</td>" and the guest name at "&nbsp;".
            schedule.append(cells.at(1).section(QStringLiteral("</td>"), 0, 0).trimmed());
            schedule.append(cells.at(2).section(QStringLiteral("&nbsp;"), 0, 0).trimmed());
        }
        const QString own = mostFrequent(schedule);
        // The own team appears in all 16 games plus the bye row that carries a hall link. That
        // makes 17, and "spielfrei" appears once.
        QCOMPARE(schedule.count(own), 17);
        QCOMPARE(schedule.count(QStringLiteral("spielfrei")), 1);
        QVERIFY(hasUmlaut(schedule));

        // The page itself: two bye rows in the real form, "spielfrei" in the opponent cell, no number, no score,
        // no report; one with a hall link, one without.
        const Http::Answer page = Http::get(QUrl(teamPage));
        QCOMPARE(page.status, 200);
        QStringList byeRows;
        for (const QString& row : QString::fromUtf8(page.body).split(QStringLiteral("<tr>"))) {
            if (row.contains(QStringLiteral(">spielfrei")))
                byeRows.append(row);
        }
        QCOMPARE(byeRows.size(), 2);
        // The order matters: the first bye row on the page has the hall link and the second does
        // not.
        QCOMPARE(byeRows.at(0).contains(QStringLiteral("courtInfo")), true);
        QCOMPARE(byeRows.at(1).contains(QStringLiteral("courtInfo")), false);
        for (const QString& row : std::as_const(byeRows))
            QVERIFY(!row.contains(QStringLiteral("meetingReportHB")));

        const QStringList ligaSaison = reader.GetRawData(QStringLiteral("LigaSaison"), teamPage).value.split(u'\n');
        QVERIFY(ligaSaison.value(0).startsWith(QStringLiteral("Liga: Männer")));
        QCOMPARE(ligaSaison.value(1), QStringLiteral("Saison: 2024/25"));

        const QStringList table = reader.GetRawData(QStringLiteral("Tabelle"), teamPage).value.split(u'\n');
        QVERIFY(QRegularExpression(QStringLiteral("^Platz: \\d+$")).match(table.value(0)).hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^SpieleGUVToreDiffPunkte: \\d+:\\d+$"))
                    .match(table.value(1))
                    .hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+:\\d+$")).match(table.value(3)).hasMatch());
        const QStringList keys = values(reader.GetRawData(QStringLiteral("LinkLiveticker"), teamPage).value + u'\n',
                                        QStringLiteral("LinkLiveticker"));
        QVERIFY(keys.size() >= 10 && keys.size() < 18);
        // Won, drawn and lost add up to the games played.
        QCOMPARE(table.value(6).toInt() + table.value(8).toInt() + table.value(10).toInt(), keys.size());

        const QString report =
            QStringLiteral("https://kaderblick.invalid/pdfparser/parseNuliga.php?url=https://hnr-handball.&id=") +
            keys.first() + QStringLiteral("&h=") + digest(keys.first());
        const QStringList result =
            reader.rpParse(RuleSets::forPortal(Portal::Nuliga, QStringLiteral("LivetickerErgebnis")), report)
                .value.split(u'\n');
        QCOMPARE(result.size(), 5);
        // Both the score and the half-time score must be digits:digits, and the date must be
        // dd.mm.yyyy.
        QVERIFY(QRegularExpression(QStringLiteral("^Ergebnis: \\d+:\\d+$")).match(result.at(0)).hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^Datum: \\d\\d\\.\\d\\d\\.\\d{4}$")).match(result.at(1)).hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^Halbzeit: \\d+:\\d+$")).match(result.at(2)).hasMatch());
        const QStringList teams =
            reader.rpParse(RuleSets::forPortal(Portal::Nuliga, QStringLiteral("LivetickerTeams")), report)
                .value.split(u'\n');
        QCOMPARE(teams.size(), 4);
        QVERIFY(teams.at(0).startsWith(QStringLiteral("MannschaftHeim: ")));
        QVERIFY(teams.at(1).startsWith(QStringLiteral("MannschaftGast: ")));
        QVERIFY(teams.at(0).contains(own) || teams.at(1).contains(own));

        const QStringList kinds = {QStringLiteral("LivetickerHeim"), QStringLiteral("LivetickerGast")};
        const QStringList items = {QStringLiteral("SpielerHeim: "), QStringLiteral("SpielerGast: ")};
        // Jersey and name, "--", the figures; the next person follows at once.
        static const QRegularExpression person(QStringLiteral("^\\d\\d[^\\d:/-][^:]*--"));
        for (int side = 0; side < 2; ++side) {
            QString text = reader.rpParse(RuleSets::forPortal(Portal::Nuliga, kinds.at(side)), report).value;
            text.remove(items.at(side));
            text.remove(u'\n');
            QStringList pieces = text.split(QStringLiteral("---"));
            pieces.removeLast();
            // With newlines removed, a whole side comes back as one block, so exactly one piece
            // remains before the last is dropped.
            QCOMPARE(pieces.size(), 1);
            QVERIFY2(person.match(pieces.first()).hasMatch(), qPrintable(pieces.first()));
            // Since the persons follow one another at once, the "--" separators run through the
            // whole side and number at least 13 parts.
            QVERIFY(pieces.first().split(QStringLiteral("--")).size() >= 13);
            // The officials follow the players, the first one's letter right after the last player's figures.
            QVERIFY(QRegularExpression(QStringLiteral("--[\\d:/]*A\\D")).match(pieces.first()).hasMatch());
        }
    }

    void readersGetEveryPersonOfAReport_data()
    {
        QTest::addColumn<Portal>("portal");
        QTest::addColumn<QString>("seed");
        // addRow formats the row names with the seed, giving six rows, three portals for each of
        // two seeds.
        for (const char* seed : {"1", "4711"}) {
            QTest::addRow("SIS-Handball, seed %s", seed) << Portal::Sis << QString::fromLatin1(seed);
            QTest::addRow("Handball4All, seed %s", seed) << Portal::H4a << QString::fromLatin1(seed);
            QTest::addRow("nuLiga, seed %s", seed) << Portal::Nuliga << QString::fromLatin1(seed);
        }
    }

    // The program's own report reader over every played game of the demo team: each side's persons add up to the
    // side's score, every person has a name, and two to four officials come after the players.
    void readersGetEveryPersonOfAReport()
    {
        QFETCH(Portal, portal);
        QFETCH(QString, seed);
        PortalSim sim({QStringLiteral("--seed"), seed});
        QVERIFY(sim.isRunning());
        PageReader pages(portal);
        const QString teamPage = sim.demoAddress(portal);
        const QStringList keys = values(pages.GetRawData(QStringLiteral("LinkLiveticker"), teamPage).value + u'\n',
                                        QStringLiteral("LinkLiveticker"));
        QVERIFY(keys.size() >= 10);

        // The team's portal number and season are given to ReportReader along with the database;
        // its rule sets depend on them.
        auto team = std::make_shared<MannschaftObj>();
        team->idSportsystem = idOf(portal);
        team->Saison = QStringLiteral("2024/25");
        Database db;
        const ReportReader reader(db, team);
        for (const QString& key : keys) {
            QString address;
            if (portal == Portal::Sis)
                address = QStringLiteral("http://liveticker.sis-handball.org/game/show/") + key;
            else if (portal == Portal::H4a)
                address = QStringLiteral("https://kaderblick.invalid/pdfparser/parseH4A.php?id=") + key +
                          QStringLiteral("&h=") + digest(key);
            else
                address = QStringLiteral(
                              "https://kaderblick.invalid/pdfparser/parseNuliga.php?url=https://hnr-handball.&id=") +
                          key + QStringLiteral("&h=") + digest(key);
            const Result<ReportPage> fetched =
                ReportSource::fetch(pages, reader.rules(ReportKind::SpielTeams), {address});
            QVERIFY2(fetched.ok(), qPrintable(fetched.error));
            const QString& page = fetched.value.page;
            const Result<QStringList> result = reader.ParsePage(ReportKind::SpielErgebnis, page, address);
            QVERIFY2(result.ok(), qPrintable(result.error));
            // The score is taken after ": " with spaces removed, so "28 : 25" and "28:25" both
            // give "28:25".
            const QString score = result.value.value(0).section(QStringLiteral(": "), 1).remove(u' ');
            const QStringList teams = reader.ParsePage(ReportKind::SpielTeams, page, address).value;
            QVERIFY(teams.size() >= 2 && !teams.at(0).isEmpty() && !teams.at(1).isEmpty());

            for (int side = 0; side < 2; ++side) {
                const ReportKind kind = side == 0 ? ReportKind::SpielerHeim : ReportKind::SpielerGast;
                QList<SpielerPtr> persons;
                for (const ReadPerson& read : reader.ReadSide(kind, page, address).value.persons)
                    persons.append(read.person);
                qint64 goals = 0;
                int officials = 0;
                bool officialSeen = false;
                for (const SpielerPtr& person : persons) {
                    QVERIFY(person);
                    QVERIFY2(person->Name.size() > 4, qPrintable(key + u' ' + person->Name));
                    // Goals from play and converted sevens together make up the side's score. They
                    // are summed as qint64 to compare with toLongLong.
                    goals += person->Tore + person->m7Verwandelt;
                    // An "O|" prefix marks an official. Once one is seen, a player following it
                    // fails the check, so officials come last.
                    const bool official = person->Name.startsWith(QStringLiteral("O|"));
                    QVERIFY2(official || !officialSeen, qPrintable(key + u' ' + person->Name));
                    officialSeen = officialSeen || official;
                    officials += official ? 1 : 0;
                }
                QVERIFY2(persons.size() >= 12, qPrintable(key));
                QVERIFY(officials >= 2 && officials <= 4);
                QCOMPARE(goals, score.section(u':', side, side).toLongLong());
            }
        }
    }

    void ruleSetFileHoldsThe26RuleSets()
    {
        PortalSim sim;
        QVERIFY(sim.isRunning());
        const Http::Answer file =
            Http::get(QUrl(QStringLiteral("https://kaderblick.invalid/_downloads/QX-Kaderblick/rpXML_v26.txt")));
        QCOMPARE(file.status, 200);
        QString text = QString::fromUtf8(file.body);
        // Newlines are removed before splitting on the break marker, so each of the 26 pieces is
        // one rule set's XML.
        text.remove(u'\n');
        const QStringList pieces = text.split(QStringLiteral("<!--break-->"));
        QCOMPARE(pieces.size(), 26);

        const QStringList downloadNames = {
            "SISLigaSaison",     "SISLinkLiveticker",    "SISLinkTabelle",     "SISLivetickerErgebnis",
            "SISLivetickerGast", "SISLivetickerHeim",    "SISLivetickerTeams", "SISMannschaften",
            "SISTabelle",        "H4ALigaSaison",        "H4ALinkLiveticker",  "H4ALivetickerErgebnis",
            "H4ALivetickerGast", "H4ALivetickerHeim",    "H4ALivetickerTeams", "H4AMannschaften",
            "H4ATabelle",        "nuLigaSaison",         "nuLinkLiveticker",   "nuMannschaftTabelle",
            "nuMannschaften",    "nuLivetickerErgebnis", "nuLivetickerTeams",  "nuSpielerHeim",
            "nuSpielerGast",     "nuLinkTabelle"};
        QStringList seen;
        QString nuSpielerGast;
        RuleParser parser;
        for (const QString& piece : pieces) {
            const Result<RuleTable> read = parser.ImportXML(piece);
            QVERIFY2(read.ok(), qPrintable(read.error));
            const RuleTable& table = read.value;
            // The "bezeichnung" item names the set. It must be one of the download names and may
            // appear only once.
            const QString name = table.value(QStringLiteral("bezeichnung"));
            QVERIFY2(downloadNames.contains(name), qPrintable(name));
            QVERIFY(!seen.contains(name));
            seen.append(name);
            // Only this piece is kept, to be compared item by item with its built-in counterpart
            // after the loop.
            if (name == QStringLiteral("nuSpielerGast"))
                nuSpielerGast = piece;
            QVERIFY(table.size() > 3);
        }
        // Each piece carries the built-in items of the set it replaces.
        const Result<RuleTable> published = parser.ImportXML(nuSpielerGast);
        QVERIFY(published.ok());
        const Result<RuleTable> builtIn = parser.ImportXML(RuleSets::builtIn(QStringLiteral("NUrpXMLLivetickerGast")));
        QVERIFY(builtIn.ok());
        // items() must match exactly, so a published set with an item added, dropped or renamed
        // fails.
        QCOMPARE(published.value.items(), builtIn.value.items());
    }

    void windows1252Pages()
    {
        // An older portal server: its pages in Windows-1252, named in the header and in the page.
        PortalSim sim({QStringLiteral("--windows-1252"), QStringLiteral("sis")});
        QVERIFY2(sim.isRunning(), qPrintable(sim.output()));
        const Http::Answer team = Http::get(QUrl(sim.demoAddress(PortalSim::Sis)));
        QCOMPARE(team.status, 200);
        // The charset is named both in the Content-Type header and in a meta tag in the body.
        QCOMPARE(team.contentType, QByteArray("text/html; charset=windows-1252"));
        QVERIFY(team.body.contains("<meta charset=\"windows-1252\">"));
        // In Windows-1252, ö is the single byte 0xF6, so this shows the name went out unconverted.
        QVERIFY(team.body.contains("SG Neu\xf6tting"));
        const Http::Answer ticker = Http::get(
            QUrl(QStringLiteral("http://liveticker.sis-handball.org/game/show/") + PortalSim::sisGameKey(2200001)));
        QCOMPARE(ticker.contentType, QByteArray("text/html; charset=windows-1252"));
        // 0xC3 is the lead byte of UTF-8's ä, ö, ü and ß, so its absence means the ticker page
        // carries none of them as UTF-8.
        QVERIFY(!ticker.body.contains("\xc3"));

        // The other portals and the maker's converted reports stay UTF-8.
        const Http::Answer other = Http::get(QUrl(sim.demoAddress(PortalSim::H4a)));
        QCOMPARE(other.contentType, QByteArray("text/html; charset=utf-8"));
        const Http::Answer report =
            Http::get(QUrl(QStringLiteral("https://kaderblick.invalid/pdfparser/parseH4A.php?id=3300001&h=") +
                           QString::fromLatin1(QCryptographicHash::hash("3300001", QCryptographicHash::Sha1).toHex())));
        QCOMPARE(report.status, 200);
        QCOMPARE(report.contentType, QByteArray("text/html; charset=utf-8"));
    }
};

QTEST_GUILESS_MAIN(TestPortalSimPages)
#include "tst_portalsim_pages.moc"
