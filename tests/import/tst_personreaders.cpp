/*
 * Tests ReportReader's person readers for the SIS rows and stored records, Handball4All lines and
 * report sides, and nuLiga texts. Each test gets a fresh temporary data home, a database made in
 * it, a team and a ReportReader built on that database and team. The SIS reader is a member and
 * reaches into the database for the season name lookup, while the Handball4All and nuLiga readers
 * are static. Every reader returns a ReadPersons, whose persons are compared through figures() as
 * one line of text, together with its count of players.
 */
#include "core/Database.h"
#include "import/ReportReader.h"
#include "support/TempDataHome.h"

#include <QtTest>

namespace {

// The figures of a person in one comparable line: key, jersey, role, goals, 7m goals/throws, warn/2min/disq, id,
// alternative name, positions.
QString figures(const SpielerPtr& p)
{
    // A null person prints as "none", so a failed row shows up as a readable mismatch instead of a
    // crash.
    if (!p)
        return QStringLiteral("none");
    // Name holds the key: a role letter, a bar and the name, as in "S|Anna Alpha", or empty when
    // there is no name. Each arg call fills the lowest remaining placeholders, so the chain lines
    // up with %1 to %12 in order. Position prints as its seven flags, for example "0000000".
    return QStringLiteral("%1|%2|%3|T%4|7m%5/%6|%7/%8/%9|id%10|%11|%12")
        .arg(p->Name, p->Trikot, p->Rolle)
        .arg(p->Tore)
        .arg(p->m7Verwandelt)
        .arg(p->m7Gesamt)
        .arg(p->Verwarnung)
        .arg(p->ZweiMinuten)
        .arg(p->Disqualifikation)
        .arg(p->id)
        .arg(p->NameAlternativ, p->Position);
}

} // namespace

// The person readers of the three portals: what a report row, a stored record, a Handball4All line and a nuLiga
// side become, and how the players are counted.
class TestPersonReaders : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void sis_data();
    void sis();
    void sisStoredRecordCarriesFieldGoalsAndId();
    void storedRecordPenaltiesAsCounted_data();
    void storedRecordPenaltiesAsCounted();
    void sisPenaltyCountStopsAtTheLargest();
    void sisTickerMarks_data();
    void sisTickerMarks();
    void seasonLookup_data();
    void seasonLookup();
    void seasonLookupDatabaseFailure();

    void h4a_data();
    void h4a();
    void h4aPenaltyKinds_data();
    void h4aPenaltyKinds();
    void h4aReportRows_data();
    void h4aReportRows();

    void nuligaExample();
    void nuliga_data();
    void nuliga();
    void nuligaCountsAddUpOverCalls();

private:
    // Temporary data home, created first so that the data file is made inside it.
    std::unique_ptr<TempDataHome> m_home;
    std::unique_ptr<Database> m_db;
    // Shared with the reader, so tests that change Saison change what the reader sees.
    MannschaftPtr m_team;
    std::unique_ptr<ReportReader> m_reader;
};

void TestPersonReaders::init()
{
    m_home = std::make_unique<TempDataHome>();
    // A null database fails init, and with it the test function about to run.
    m_db = TempDataHome::makeDataFile(TempDataHome::Tables::AsMade);
    QVERIFY(m_db);
    m_team = std::make_shared<MannschaftObj>();
    // Own team id 4 matches the idMannschaft given to the rows that seasonLookup inserts. Rows of
    // team 5 are another team's. With the season 2019/2020, the tests expect no name lookup, so
    // SIS rows keep the report's name.
    m_team->idSportsystem = idOf(Portal::Sis);
    m_team->Saison = QStringLiteral("2019/2020");
    m_team->idMeineMannschaft = 4;
    m_reader = std::make_unique<ReportReader>(*m_db, m_team);
}

void TestPersonReaders::cleanup()
{
    // Reset in reverse order of creation. The reader goes before the database it was given, and
    // the database before the home it was made in.
    m_reader.reset();
    m_db.reset();
    m_home.reset();
}

// The cells of one SIS report row. Cell 1 is the jersey, cell 2 the name, cell 4 the goals, cell 5
// the seven-metre throws, and cells 6 to 8 the warning, the two-minute suspensions and the
// disqualification.
void TestPersonReaders::sis_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("person");
    QTest::addColumn<qint64>("players");

    // Jersey and name are trimmed, and the fourth cell "AA" is ignored. The 7m cell "3/2" gives 2
    // scored of 3 taken, and those 2 come off the 5 goals, leaving 3 field goals.
    QTest::newRow("player: 7m goals come off the goals")
        << QStringList{"", " 7 ", " Anna Alpha ", "AA", "5", "3/2", "1", "2", "0"}
        << "S|Anna Alpha|7|Spieler|T3|7m2/3|1/2/0|id0||0000000" << qint64(1);
    // A warning cell and a disqualification cell of "2" each count as 1, while the suspension cell
    // "1" stays 1.
    QTest::newRow("warning and disqualification of 2 read as 1")
        << QStringList{"", "9", "Bea", "", "4", "", "2", "1", "2"} << "S|Bea|9|Spieler|T4|7m0/0|1/1/1|id0||0000000"
        << qint64(1);
    // Seven-metre cell "2/1" gives 1 of 2. With 0 goals, subtracting would go below zero, so the
    // goals stay 0.
    QTest::newRow("7m goals but no goals: nothing subtracted")
        << QStringList{"", "9", "Bea", "", "0", "2/1", "0", "0", "0"} << "S|Bea|9|Spieler|T0|7m1/2|0/0/0|id0||0000000"
        << qint64(1);
    // A letter as jersey makes an official: role letter O, role Offizieller, and no count among
    // the players.
    QTest::newRow("official by letter") << QStringList{"", "A", "Tom Trainer", "", "", "", "1", "", ""}
                                        << "O|Tom Trainer|A|Offizieller|T0|7m0/0|1/0/0|id0||0000000" << qint64(0);
    QTest::newRow("official by empty jersey") << QStringList{"", "", "Tom", "", "", "", "", "", ""}
                                              << "O|Tom||Offizieller|T0|7m0/0|0/0/0|id0||0000000" << qint64(0);
    QTest::newRow("jersey 0 is an official") << QStringList{"", "0", "Tom", "", "", "", "", "", ""}
                                             << "O|Tom|0|Offizieller|T0|7m0/0|0/0/0|id0||0000000" << qint64(0);
    // A name of blanks cleans to empty text, so the key is empty too. The row is still a person,
    // and with jersey 7 still a player.
    QTest::newRow("empty name: no key, still counted")
        << QStringList{"", "7", "  ", "", "1", "", "", "", ""} << "|7|Spieler|T1|7m0/0|0/0/0|id0||0000000" << qint64(1);
    // Without a slash, the cell gives only the throws taken: 3 taken, 0 scored. The goals, 4, are
    // not reduced.
    QTest::newRow("7m cell without slash") << QStringList{"", "7", "Al", "", "4", "3", "", "", ""}
                                           << "S|Al|7|Spieler|T4|7m0/3|0/0/0|id0||0000000" << qint64(1);
    // The other name and the positions are the person's row's, never a line's: a fourth cell gives neither.
    QTest::newRow("fourth cell of seven flags is no positions")
        << QStringList{"", "7", "Al", "0100001", "", "", "", "", ""} << "S|Al|7|Spieler|T0|7m0/0|0/0/0|id0||0000000"
        << qint64(1);
    // What a page may hold around a name's letters is no part of it: the same person as "Anna Alpha".
    QTest::newRow("invisible and control characters in the name")
        << QStringList{"", "7", "\ufeffAnna\u200b \u202eAlpha\u0007\u200f", "", "1", "", "", "", ""}
        << "S|Anna Alpha|7|Spieler|T1|7m0/0|0/0/0|id0||0000000" << qint64(1);
    // The live ticker's own forms: officials "OA" to "OD", a 7-metre cell "0/0" when none was taken, a warning "x".
    QTest::newRow("live ticker: official OA")
        << QStringList{"", "OA", "STEPHANY, CHRISTIAN", "", "", "0/0", "x", "", ""}
        << "O|STEPHANY, CHRISTIAN|OA|Offizieller|T0|7m0/0|1/0/0|id0||0000000" << qint64(0);
    // "0/0" means no seven-metre throw was taken. The name keeps its comma with no blank after it,
    // as the ticker wrote it.
    QTest::newRow("live ticker: player without 7-metre throws")
        << QStringList{"", "17", "Murselji,Raif", "", "3", "0/0", "", "1", ""}
        << "S|Murselji,Raif|17|Spieler|T3|7m0/0|0/1/0|id0||0000000" << qint64(1);
    // A row of only three cells must still read, taking every missing cell as empty.
    QTest::newRow("short row reads missing cells as empty")
        << QStringList{"", "7", "Al"} << "S|Al|7|Spieler|T0|7m0/0|0/0/0|id0||0000000" << qint64(1);
}

void TestPersonReaders::sis()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, person);
    QFETCH(qint64, players);
    // false means the row is no stored record, so the season lookup may run.
    const ReadPersons read = m_reader->GetSpielerDataSIS(cells, false);
    QCOMPARE(read.persons.size(), 1);
    QCOMPARE(figures(read.persons.at(0).person), person);
    // The person keeps the row's cells unchanged beside the figures read from them.
    QCOMPARE(read.persons.at(0).cells, cells);
    QCOMPARE(read.persons.at(0).error, QString());
    QCOMPARE(read.players, players);
}

void TestPersonReaders::sisStoredRecordCarriesFieldGoalsAndId()
{
    // A stored record of ten cells: the id, jersey, name, fourth cell, goals, seven-metre throws,
    // the three penalty kinds and the total of penalties.
    SpielerDatensatz record =
        SpielerDatensatz::fromCells({"17", "7", "Alpha, Anna", "Ali", "5", "3/2", "1", "2", "0", "3"});
    QCOMPARE(record.cells().size(), SpielerDatensatz::CellCount);
    const ReadPersons read = m_reader->GetSpielerDataSIS(QList<SpielerDatensatz>{record});
    QCOMPARE(read.persons.size(), 1);
    // A line carries no other name: that is his row's (StoredPerson).
    QCOMPARE(figures(read.persons.at(0).person), "S|Alpha, Anna|7|Spieler|T5|7m2/3|1/2/0|id17||0000000");
    QCOMPARE(read.persons.at(0).person->Strafen, 3);
    QCOMPARE(read.persons.at(0).cells, record.cells());
    // The "Ali" given in the fourth cell does not reach the record's cells, and the person's
    // alternative name stays empty.
    QCOMPARE(record.cells().at(3), QString());
    QCOMPARE(read.players, 1);
}

void TestPersonReaders::sisPenaltyCountStopsAtTheLargest()
{
    // A page can print any figure; adding the three kinds must not overflow (the fuzzer found this one).
    const QString huge = QStringLiteral("99999999999999999999");
    // The twenty-digit figure does not fit in qint64. The test expects the two-minute counter to
    // hold the largest qint64, and the total of warnings, suspensions and disqualifications to
    // stop at that value instead of wrapping.
    const ReadPersons read = m_reader->GetSpielerDataSIS({"", "7", "Al", "", "", "", huge, huge, "4"}, false);
    QCOMPARE(read.persons.size(), 1);
    QCOMPARE(read.persons.at(0).person->Strafen, std::numeric_limits<qint64>::max());
    QCOMPARE(read.persons.at(0).person->ZweiMinuten, std::numeric_limits<qint64>::max());
}

void TestPersonReaders::sisTickerMarks_data()
{
    // The cells "V", "2min" and "D/D+B" of a live-ticker row as the real ticker writes them.
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("suspensions");
    QTest::addColumn<QString>("disqualification");
    QTest::addColumn<QString>("counted"); // warnings/suspensions/disqualifications and "Strafen"
    QTest::newRow("nothing: empty cells") << ""
                                          << ""
                                          << ""
                                          << "0/0/0 0";
    QTest::newRow("nothing: zeros") << "0"
                                    << "0"
                                    << "0"
                                    << "0/0/0 0";
    QTest::newRow("warning marked x") << "x"
                                      << ""
                                      << ""
                                      << "1/0/0 1";
    // The disqualification cell carries a star, a letter and the minute. The whole mark counts as
    // one disqualification.
    QTest::newRow("disqualification with its minute") << ""
                                                      << ""
                                                      << "*D 42:14"
                                                      << "0/0/1 1";
    QTest::newRow("disqualification with report") << ""
                                                  << ""
                                                  << "*D+B 51:02"
                                                  << "0/0/1 1";
    QTest::newRow("D+B alone") << ""
                               << ""
                               << "D+B"
                               << "0/0/1 1";
    // One warning, two suspensions and one disqualification give a total of 1 + 2 + 1 = 4.
    QTest::newRow("every kind") << "x"
                                << "2"
                                << "*D 58:01"
                                << "1/2/1 4";
    QTest::newRow("counts as numbers") << "1"
                                       << "3"
                                       << "1"
                                       << "1/3/1 5";
    // "Dirk" begins with D but is none of the ticker's disqualification marks, so it counts
    // nothing.
    QTest::newRow("other text counts nothing") << "-"
                                               << "?"
                                               << "Dirk"
                                               << "0/0/0 0";
}

// A mark counts as one, a number as itself; nothing else counts.
void TestPersonReaders::sisTickerMarks()
{
    QFETCH(QString, warning);
    QFETCH(QString, suspensions);
    QFETCH(QString, disqualification);
    QFETCH(QString, counted);
    // Jersey 7 makes a player, so the three penalty cells are the only thing that varies between
    // rows.
    const ReadPersons read = m_reader->GetSpielerDataSIS(
        {"", "7", "STEPHANY, CHRISTIAN", "", "2", "0/0", warning, suspensions, disqualification}, false);
    QCOMPARE(read.persons.size(), 1);
    const SpielerPtr& p = read.persons.at(0).person;
    QCOMPARE(
        QStringLiteral("%1/%2/%3 %4").arg(p->Verwarnung).arg(p->ZweiMinuten).arg(p->Disqualifikation).arg(p->Strafen),
        counted);
}

void TestPersonReaders::storedRecordPenaltiesAsCounted_data()
{
    // The four counters are written into a stored record.
    QTest::addColumn<QStringList>("counters"); // Verwarnung, ZweiMinuten, Disqualifikation, Strafen as stored
    QTest::addColumn<QString>("kinds");        // warn/2min/disq read
    QTest::addColumn<qint64>("strafen");

    QTest::newRow("one of each kind") << QStringList{"1", "1", "1", "3"} << "1/1/1" << qint64(3);
    // Three counters of one each but a stored total of 1: the reader returns the total 1 as
    // stored, not the sum 3.
    QTest::newRow("one bare time in each counter") << QStringList{"1", "1", "1", "1"} << "1/1/1" << qint64(1);
    QTest::newRow("two bare times in each counter") << QStringList{"2", "2", "2", "2"} << "2/2/2" << qint64(2);
    QTest::newRow("bare time and a warning") << QStringList{"2", "1", "1", "2"} << "2/1/1" << qint64(2);
    QTest::newRow("kinds apart") << QStringList{"1", "2", "0", "3"} << "1/2/0" << qint64(3);
    QTest::newRow("no penalty") << QStringList{"0", "0", "0", "0"} << "0/0/0" << qint64(0);
    // Empty counters read as zero.
    QTest::newRow("empty cells") << QStringList{"", "", "", ""} << "0/0/0" << qint64(0);
}

// A stored line gives back the figures the run stored: the counters as they are and the total beside them, whatever
// the counters look like.
void TestPersonReaders::storedRecordPenaltiesAsCounted()
{
    QFETCH(QStringList, counters);
    QFETCH(QString, kinds);
    QFETCH(qint64, strafen);
    // Everything but the penalty counters is fixed, so only they change what the reader returns.
    SpielerDatensatz record = SpielerDatensatz::fromCells({"17", "7", "Alpha, Anna", "", "5", "0/0", "", "", "", ""});
    record.Verwarnung = counters.at(0);
    record.ZweiMinuten = counters.at(1);
    record.Disqualifikation = counters.at(2);
    record.Strafen = counters.at(3);
    // The overload for stored records takes no flag for the lookup.
    const ReadPersons read = m_reader->GetSpielerDataSIS(QList<SpielerDatensatz>{record});
    QCOMPARE(read.persons.size(), 1);
    QCOMPARE(figures(read.persons.at(0).person), "S|Alpha, Anna|7|Spieler|T5|7m0/0|" + kinds + "|id17||0000000");
    QCOMPARE(read.persons.at(0).person->Strafen, strafen);
}

// season is set on the team, stored lists names inserted for team 4, storedRecord is passed to the
// reader, reportName is the row's name, and key is the Name expected back.
void TestPersonReaders::seasonLookup_data()
{
    QTest::addColumn<QString>("season");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<bool>("storedRecord");
    QTest::addColumn<QString>("reportName");
    QTest::addColumn<QString>("key");

    const QString season = "2018/2019";
    // "Anna B." is read as first name Anna with a surname starting with B. Only "Berg, Anna" fits
    // both, since "Berg, Bea" has another first name and "Kurz, Anna" another initial. Its stored
    // name becomes the key.
    QTest::newRow("one hit") << season << QStringList{"Berg, Anna", "Berg, Bea", "Kurz, Anna"} << false << "Anna B."
                             << "S|Berg, Anna";
    // Two stored names fit, so the match is ambiguous and the report's own name is kept.
    QTest::newRow("two hits keep the report's name")
        << season << QStringList{"Berg, Anna", "Brand, Anna"} << false << "Anna B."
        << "S|Anna B.";
    QTest::newRow("no hit") << season << QStringList{"Kurz, Anna"} << false << "Anna B."
                            << "S|Anna B.";
    // Nothing is stored for team 4. "Uta O." would fit only the team-5 row inserted in the test
    // function.
    QTest::newRow("other team's person is not found") << season << QStringList{} << false << "Uta O."
                                                      << "S|Uta O.";
    QTest::newRow("other season: no lookup") << "2019/2020" << QStringList{"Berg, Anna"} << false << "Anna B."
                                             << "S|Anna B.";
    QTest::newRow("stored record: no lookup") << season << QStringList{"Berg, Anna"} << true << "Anna B."
                                              << "S|Anna B.";
    // A two-character name has no first name and initial to look up; without the guard "Al" would be taken for
    // the first name "Al" with the initial "A" and replaced by "Alt, Al".
    QTest::newRow("short name: no lookup") << season << QStringList{"Alt, Al"} << false << "Al"
                                           << "S|Al";
}

void TestPersonReaders::seasonLookup()
{
    QFETCH(QString, season);
    QFETCH(QStringList, stored);
    QFETCH(bool, storedRecord);
    QFETCH(QString, reportName);
    QFETCH(QString, key);

    m_team->Saison = season;
    for (const QString& name : stored) {
        // The name is bound as a value, not pasted into the SQL, so a comma or quote in it cannot
        // change the statement. Each row goes to team 4 with role S.
        Statement insert = m_db->prepare("INSERT INTO `tSpieler` (`Name`, `idMannschaft`, `Rolle`) VALUES (?, 4, 'S')");
        insert.bind(1, name);
        QVERIFY(insert.exec());
    }
    // A person of the same name in another team never matches.
    QVERIFY(m_db->exec("INSERT INTO `tSpieler` (`Name`, `idMannschaft`, `Rolle`) VALUES ('Ober, Uta', 5, 'S')"));

    // The row is a player with jersey 7, and only the name and the flag vary. The person is
    // checked for null before its key is read.
    const SpielerPtr person =
        m_reader->GetSpielerDataSIS({"", "7", reportName, "", "", "", "", "", ""}, storedRecord).persons.at(0).person;
    QVERIFY(person);
    QCOMPARE(person->Name, key);
}

void TestPersonReaders::seasonLookupDatabaseFailure()
{
    m_team->Saison = "2018/2019";
    // With the table renamed, the lookup's query fails instead of finding no rows.
    QVERIFY(m_db->exec("ALTER TABLE `tSpieler` RENAME TO `tSpielerAlt`"));
    const ReadPersons read = m_reader->GetSpielerDataSIS({"", "7", "Anna B.", "", "", "", "", "", ""}, false);
    QCOMPARE(read.persons.size(), 1);
    QVERIFY(!read.persons.at(0).person);
    // The error names the reader and ends with the database's own message in parentheses.
    QCOMPARE(read.persons.at(0).error,
             "Datenbankfehler (GetSpielerData): Unerwarteter Fehler der Datenbank (no such table: tSpieler).");
    // A failed row is no failed side (a row reader gives no failure of the side at all): the run goes on with the
    // next person.
    QCOMPARE(read.players, 1);
}

// A Handball4All line split at each single blank. The tokens are a leading "0", the jersey, the
// name's words and then the figures.
void TestPersonReaders::h4a_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("person");
    QTest::addColumn<qint64>("players");

    // "5" goals, then "3/2" gives 2 of 3 seven-metre throws, leaving 5 − 2 = 3. The two bare times
    // each count once in all three penalty kinds, giving 2/2/2.
    QTest::newRow("two words, goals, 7m, two times")
        << "0 7 Anna Alpha 5 3/2 12:30 40:01"
        << "S|Anna Alpha|7|Spieler|T3|7m2/3|2/2/2|id0||0000000" << qint64(1);
    // The seven-metre throws come before the goals token, so the goals are taken as 5 and nothing
    // is subtracted.
    QTest::newRow("7m before goals: goals stay unreduced")
        << "0 7 Anna 3/2 5"
        << "S|Anna|7|Spieler|T5|7m2/3|0/0/0|id0||0000000" << qint64(1);
    QTest::newRow("last whole number wins") << "0 7 Anna 5 6"
                                            << "S|Anna|7|Spieler|T6|7m0/0|0/0/0|id0||0000000" << qint64(1);
    QTest::newRow("no figures") << "0 7 Anna Alpha"
                                << "S|Anna Alpha|7|Spieler|T0|7m0/0|0/0/0|id0||0000000" << qint64(1);
    // "2te" begins with a digit, which ends the name. It is no figure either, so the goals come
    // from "4".
    QTest::newRow("name word with leading digit ends the name")
        << "0 7 Anna 2te 4"
        << "S|Anna|7|Spieler|T4|7m0/0|0/0/0|id0||0000000" << qint64(1);
    // Blanks inside a name collapse to one, so "Anna  Alpha" and "Anna Alpha" stay one person.
    QTest::newRow("double blank is one blank") << "0 7 Anna  Alpha 1"
                                               << "S|Anna Alpha|7|Spieler|T1|7m0/0|0/0/0|id0||0000000" << qint64(1);
    QTest::newRow("invisible and control characters in the name")
        << "0 7 \ufeffAnna\u200b\u001b\u202eAlpha\u0007 1"
        << "S|Anna Alpha|7|Spieler|T1|7m0/0|0/0/0|id0||0000000" << qint64(1);
    // Tokens the reader cannot classify, here "x3" and ",", are skipped without ending the
    // reading.
    QTest::newRow("unclassified token passed over") << "0 7 Anna 4 x3 ,"
                                                    << "S|Anna|7|Spieler|T4|7m0/0|0/0/0|id0||0000000" << qint64(1);
    QTest::newRow("official") << "0 A Tom Trainer 10:00"
                              << "O|Tom Trainer|A|Offizieller|T0|7m0/0|1/1/1|id0||0000000" << qint64(0);
    // The jersey is followed directly by a figure, so the name and the key stay empty.
    QTest::newRow("no name") << "0 7 5"
                             << "|7|Spieler|T5|7m0/0|0/0/0|id0||0000000" << qint64(1);
    QTest::newRow("thirteen tokens are a report line, nothing more")
        << "0 7 Anna 1 2 3 4 5 6 7 8 9 10"
        << "S|Anna|7|Spieler|T10|7m0/0|0/0/0|id0||0000000" << qint64(1);
    // With no jersey, the person becomes an official with an empty key and is not counted.
    QTest::newRow("only the zero") << "0"
                                   << "||Offizieller|T0|7m0/0|0/0/0|id0||0000000" << qint64(0);
}

void TestPersonReaders::h4a()
{
    QFETCH(QString, line);
    QFETCH(QString, person);
    QFETCH(qint64, players);
    // The reader is static and needs neither the database nor the team.
    const ReadPersons read = ReportReader::GetSpielerDataH4A(line.split(u' '));
    QCOMPARE(read.persons.size(), 1);
    QCOMPARE(figures(read.persons.at(0).person), person);
    // The cells must be the split tokens unchanged, empty tokens included.
    QCOMPARE(read.persons.at(0).cells, line.split(u' '));
    QCOMPARE(read.players, players);
}

void TestPersonReaders::h4aPenaltyKinds_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("penalties"); // warnings/suspensions/disqualifications, then every penalty once

    // The conversion service's pages give bare times: each counts in all three counters.
    QTest::newRow("bare times") << "0 7 Anna Alpha 5 08:51 09:35"
                                << "2/2/2 2";
    // The program's own reading of the report PDF writes each time's kind after it.
    QTest::newRow("a warning") << "0 7 Anna Alpha 5 08:51V"
                               << "1/0/0 1";
    // One time marked V and two marked H give one warning and two suspensions. The total counts
    // each time once: 3.
    QTest::newRow("warning and two suspensions") << "0 25 Marius Jörres 8 08:51V 09:35H 38:03H"
                                                 << "1/2/0 3";
    // Three H times and one D time give 0/3/1, with a total of 4.
    QTest::newRow("three suspensions and the disqualification") << "0 4 Bea 10:00H 20:00H 30:00H 30:00D"
                                                                << "0/3/1 4";
    QTest::newRow("official warned") << "0 A Tom Trainer 12:00V"
                                     << "1/0/0 1";
    // The V adds a warning, and the bare time adds one to each kind, giving 2/1/1. The total
    // counts the two times once each: 2.
    QTest::newRow("marked and bare mixed") << "0 7 Anna 12:00V 13:00"
                                           << "2/1/1 2";
    // An unknown letter after the time makes it a bare time, counted in all three kinds.
    QTest::newRow("unknown letter is a bare time") << "0 7 Anna 12:00X"
                                                   << "1/1/1 1";
}

void TestPersonReaders::h4aPenaltyKinds()
{
    QFETCH(QString, line);
    QFETCH(QString, penalties);
    const ReadPersons read = ReportReader::GetSpielerDataH4A(line.split(u' '));
    QCOMPARE(read.persons.size(), 1);
    const SpielerPtr p = read.persons.at(0).person;
    QVERIFY(p);
    QCOMPARE(
        QStringLiteral("%1/%2/%3 %4").arg(p->Verwarnung).arg(p->ZweiMinuten).arg(p->Disqualifikation).arg(p->Strafen),
        penalties);
}

void TestPersonReaders::h4aReportRows_data()
{
    // One person row of a report side as the program read it from the PDF. Each penalty kind is a
    // list of times, counted by its length.
    QTest::addColumn<QString>("jersey");
    QTest::addColumn<QString>("name"); // as the report PDF's name column prints it
    QTest::addColumn<int>("goals");
    QTest::addColumn<QString>("sevenMetres");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QStringList>("suspensions");
    QTest::addColumn<QStringList>("disqualifications");
    QTest::addColumn<QString>("person");
    QTest::addColumn<qint64>("players");

    const QStringList none;
    // The goals column includes the seven-metre goals. 9 goals with "5/5" leave 4 field goals.
    QTest::newRow("player with 7-metre goals")
        << "29"
        << "Christian Breitenstein" << 9 << "5/5" << none << none << none
        << "S|Christian Breitenstein|29|Spieler|T4|7m5/5|0/0/0|id0||0000000" << qint64(1);
    QTest::newRow("each penalty in its kind")
        << "25"
        << "Marius Jörres" << 8 << "" << QStringList{"08:51"} << QStringList{"09:35", "38:03"} << none
        << "S|Marius Jörres|25|Spieler|T8|7m0/0|1/2/0|id0||0000000" << qint64(1);
    // The number change at the end of the name is removed, and its new number, 13, replaces the
    // jersey column's 24.
    QTest::newRow("number change taken out, new number the jersey")
        << "24"
        << "Tobias Emmerich (24->13)" << 1 << "" << none << none << none
        << "S|Tobias Emmerich|13|Spieler|T1|7m0/0|0/0/0|id0||0000000" << qint64(1);
    // The jersey is appended to the placeholder name, so placeholders with other jerseys get other
    // keys.
    QTest::newRow("placeholder gets its jersey")
        << "26"
        << "N.N. N.N." << 0 << "" << none << none << none
        << "S|N.N. N.N. (Nr. 26)|26|Spieler|T0|7m0/0|0/0/0|id0||0000000" << qint64(1);
    // The official's single suspension time counts only as a suspension, unlike a bare time in a
    // Handball4All line.
    QTest::newRow("official") << "A"
                              << "Roni Mesic" << 0 << "" << none << QStringList{"40:00"} << none
                              << "O|Roni Mesic|A|Offizieller|T0|7m0/0|0/1/0|id0||0000000" << qint64(0);
    // What stands in the name column is the name, whatever it looks like: no word of it becomes a figure, and no
    // word of it ends the list.
    QTest::newRow("a time in the name") << "7"
                                        << "Anpfiff 12:30 Meier" << 3 << "" << none << none << none
                                        << "S|Anpfiff 12:30 Meier|7|Spieler|T3|7m0/0|0/0/0|id0||0000000" << qint64(1);
    QTest::newRow("a number in the name") << "8"
                                          << "Müller 2, Jan" << 0 << "" << none << none << none
                                          << "S|Müller 2, Jan|8|Spieler|T0|7m0/0|0/0/0|id0||0000000" << qint64(1);
    // 2 goals with "1/1" leave 1 field goal. The "Gast:" in the name column stays part of the
    // name.
    QTest::newRow("a side's label in the name") << "9"
                                                << "Gast: Fritz" << 2 << "1/1" << none << none << none
                                                << "S|Gast: Fritz|9|Spieler|T1|7m1/1|0/0/0|id0||0000000" << qint64(1);
    QTest::newRow("7-metre throws in the name") << "10"
                                                << "Ole 3/4 Berg" << 0 << "" << none << none << none
                                                << "S|Ole 3/4 Berg|10|Spieler|T0|7m0/0|0/0/0|id0||0000000" << qint64(1);
    // Only a number change at the end of the name is taken out. This one sits between two words
    // and stays.
    QTest::newRow("a number change inside the name stays")
        << "11"
        << "Kai (1->2) Ott" << 0 << "" << none << none << none
        << "S|Kai (1->2) Ott|11|Spieler|T0|7m0/0|0/0/0|id0||0000000" << qint64(1);
}

// A side of a report the program read by itself becomes person records as the report gives them.
void TestPersonReaders::h4aReportRows()
{
    QFETCH(QString, jersey);
    QFETCH(QString, name);
    QFETCH(int, goals);
    QFETCH(QString, sevenMetres);
    QFETCH(QStringList, warnings);
    QFETCH(QStringList, suspensions);
    QFETCH(QStringList, disqualifications);
    QFETCH(QString, person);
    QFETCH(qint64, players);

    H4aReport::Side side;
    side.team = "TSV Germania Malsch";
    // An official's letter with no name is an empty seat on the bench, before and after the row.
    side.persons.append({"B", "", 0, "", {}, {}, {}});
    // The middle row is the only one that must become a person.
    side.persons.append({jersey, name, goals, sevenMetres, warnings, suspensions, disqualifications});
    // A name of one blank counts as no name, just like the empty one before it.
    side.persons.append({"C", " ", 0, "", {}, {}, {}});
    const ReadPersons read = ReportReader::GetSpielerDataH4A(side);
    QCOMPARE(read.persons.size(), 1);
    QCOMPARE(figures(read.persons.at(0).person), person);
    QCOMPARE(read.persons.at(0).error, QString());
    QCOMPARE(read.players, players);
}

void TestPersonReaders::nuligaExample()
{
    // The pieces between "--" are read, as the expected figures show, in this order. First comes
    // jersey 7 with Alpha. Next come goals 5, seven-metre 2 of 3, the time 05:30 and then jersey
    // 12 with Beta. Then goals 3 and jersey A with Gamma, and finally the time 12:30. Alpha's 5
    // goals lose the 2 seven-metre goals, leaving 3.
    const ReadPersons read = ReportReader::GetSpielerDataNuliga({"7Alpha--52/305:3012Beta--3AGamma--12:30"});

    QStringList got;
    for (const ReadPerson& s : read.persons) {
        got.append(figures(s.person));
        // nuLiga persons carry no cells.
        QVERIFY(s.cells.isEmpty());
        QCOMPARE(s.error, QString());
    }
    QCOMPARE(got, (QStringList{"S|Alpha|7|Spieler|T3|7m2/3|1/1/1|id0||0000000",
                               "S|Beta|12|Spieler|T3|7m0/0|0/0/0|id0||0000000",
                               "O|Gamma|A|Offizieller|T0|7m0/0|1/1/1|id0||0000000"}));
    // Players only, as the other portals count.
    QCOMPARE(read.players, 2);
}

void TestPersonReaders::nuliga_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("persons");
    QTest::addColumn<qint64>("players");

    QTest::newRow("one person without separator")
        << QStringList{"7Alpha"} << QStringList{"S|Alpha|7|Spieler|T0|7m0/0|0/0/0|id0||0000000"} << qint64(1);
    // After Alpha's goals "5", the piece of only a blank stops the reading, so "9Delta" is never
    // read.
    QTest::newRow("blank piece ends the reading")
        << QStringList{"7Alpha--5-- --9Delta"} << QStringList{"S|Alpha|7|Spieler|T5|7m0/0|0/0/0|id0||0000000"}
        << qint64(1);
    QTest::newRow("blank text") << QStringList{"   "} << QStringList{} << qint64(0);
    QTest::newRow("empty list") << QStringList{} << QStringList{} << qint64(0);
    // With no leading digit, the whole piece is the name, and the jersey becomes 0. Jersey 0 still
    // makes a player here, unlike in an SIS row.
    QTest::newRow("first piece without digit is jersey 0")
        << QStringList{"AGamma"} << QStringList{"S|AGamma|0|Spieler|T0|7m0/0|0/0/0|id0||0000000"} << qint64(1);
    QTest::newRow("name trimmed") << QStringList{"7 Alpha"}
                                  << QStringList{"S|Alpha|7|Spieler|T0|7m0/0|0/0/0|id0||0000000"} << qint64(1);
    // A name that only looks like another one is the other one: one person, his later figures.
    QTest::newRow("a name written with invisible characters is one person")
        << QStringList{"12Beta--313\ufeffBe\u200bta\u200f--4"}
        << QStringList{"S|Beta|13|Spieler|T4|7m0/0|0/0/0|id0||0000000"} << qint64(1);
    // "9" is taken as Beta's goals, so the next person starts at "Delta". Its first letter becomes
    // an official's jersey, leaving the name "elta".
    QTest::newRow("out of order jersey gives an official")
        << QStringList{"12Beta--9Delta--1"}
        << QStringList{"S|Beta|12|Spieler|T9|7m0/0|0/0/0|id0||0000000",
                       "O|elta|D|Offizieller|T1|7m0/0|0/0/0|id0||0000000"}
        << qint64(1);
    // "2" is Alpha's goals, then "9alpha" starts a person. The key ignores letter case, so it is
    // Alpha again: the later name, jersey and goals replace the earlier ones, and the person is
    // counted once.
    QTest::newRow("same name twice: one person, later figures, counted once")
        << QStringList{"7Alpha--29alpha--4"} << QStringList{"S|alpha|9|Spieler|T4|7m0/0|0/0/0|id0||0000000"}
        << qint64(1);
    // The report's persons are told apart as the season's are (PersonKey): a name written once with a blank after
    // the comma and once without is one person.
    QTest::newRow("same name with other blanks: one person, later figures, counted once")
        << QStringList{"7Müller, Tim--29Müller,Tim--4"}
        << QStringList{"S|Müller,Tim|9|Spieler|T4|7m0/0|0/0/0|id0||0000000"} << qint64(1);
    QTest::newRow("same name in other letter case and blanks: one person")
        << QStringList{"7Müller, Tim--29MÜLLER,TIM--4"}
        << QStringList{"S|MÜLLER,TIM|9|Spieler|T4|7m0/0|0/0/0|id0||0000000"} << qint64(1);
    // The second text, "9Beta--2", is ignored.
    QTest::newRow("only the first text is read")
        << QStringList{"7Alpha--1", "9Beta--2"} << QStringList{"S|Alpha|7|Spieler|T1|7m0/0|0/0/0|id0||0000000"}
        << qint64(1);
    // Goals 3, then the times 05:30 and 48:10, each counted in all three kinds, give 2/2/2. After
    // them, "12Beta" starts the next person.
    QTest::newRow("two time entries") << QStringList{"7Alpha--305:3048:1012Beta--1"}
                                      << QStringList{"S|Alpha|7|Spieler|T3|7m0/0|2/2/2|id0||0000000",
                                                     "S|Beta|12|Spieler|T1|7m0/0|0/0/0|id0||0000000"}
                                      << qint64(2);
}

void TestPersonReaders::nuliga()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, persons);
    QFETCH(qint64, players);
    const ReadPersons read = ReportReader::GetSpielerDataNuliga(texts);
    QStringList got;
    for (const ReadPerson& s : read.persons)
        got.append(figures(s.person));
    QCOMPARE(got, persons);
    QCOMPARE(read.players, players);
}

void TestPersonReaders::nuligaCountsAddUpOverCalls()
{
    // Alpha is a player and Gamma an official, so this call counts one player.
    ReadPersons read = ReportReader::GetSpielerDataNuliga({"7Alpha--1AGamma"});
    // add appends the second call's persons and adds its player count: 2 + 1 = 3 persons, 1 + 1 =
    // 2 players.
    read.add(ReportReader::GetSpielerDataNuliga({"9Beta--3"}));
    QCOMPARE(read.persons.size(), 3);
    QCOMPARE(read.players, 2);
}

QTEST_GUILESS_MAIN(TestPersonReaders)
#include "tst_personreaders.moc"
