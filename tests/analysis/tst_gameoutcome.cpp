/*
 * Runs data-driven QTest checks over the season analysis helpers. These cover which side is the
 * own team and what a score means for it, reading game keys out of raw ticker text, and the report
 * address built for each portal. They also cover the case-blind person dictionary, the merging of
 * one person's spellings into one season record, and the statistics cells of sides with no games.
 * Each slot with a _data companion runs once per row that companion adds, reading the columns back
 * with QFETCH under the same names and types. The slots share no state; each builds its own
 * inputs.
 */
#include "analysis/GameKeys.h"
#include "analysis/GameOutcome.h"
#include "analysis/SeasonMerge.h"
#include "analysis/SpielAufbereitung.h"
#include "analysis/SpielerDict.h"
#include "import/PortalAddress.h"
#include "support/SeasonRows.h"

#include <QTest>
#include <QUrlQuery>

class TestGameOutcome : public QObject
{
    Q_OBJECT

private slots:
    void homeAway_data();
    void homeAway();
    void score_data();
    void score();
    void gameKeys_data();
    void gameKeys();
    void reportAddress_data();
    void reportAddress();
    void nuligaPrefixStaysOneValue_data();
    void nuligaPrefixStaysOneValue();
    void personOrderAndCase();
    void personSpellings_data();
    void personSpellings();
    void statisticsOfEmptySides();
};

// Columns are the own team's long and short name, the home and guest cell, and the score text.
// Then come the expected home flag, the result r (1 win, 0 draw, -1 loss) and the goal difference
// d, both seen from the own side.
void TestGameOutcome::homeAway_data()
{
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("ownShort");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("guest");
    QTest::addColumn<QString>("score");
    QTest::addColumn<bool>("homeGame");
    QTest::addColumn<qint64>("r");
    QTest::addColumn<qint64>("d");

    QTest::newRow("home win") << "TSV Musterstadt"
                              << ""
                              << "TSV Musterstadt"
                              << "HSG Altdorf"
                              << "30:25" << true << qint64(1) << qint64(5);
    QTest::newRow("home loss") << "TSV Musterstadt"
                               << ""
                               << "TSV Musterstadt"
                               << "TuS Celle"
                               << "20:25" << true << qint64(-1) << qint64(-5);
    QTest::newRow("away win") << "TSV Musterstadt"
                              << ""
                              << "SG Bergheim"
                              << "TSV Musterstadt"
                              << "20:25" << false << qint64(1) << qint64(5);
    // The own team is the guest, so 31:28 reads as 28 against 31: a loss, r -1, and d 28 - 31 =
    // -3.
    QTest::newRow("away loss") << "TSV Musterstadt"
                               << ""
                               << "SG Bergheim"
                               << "TSV Musterstadt"
                               << "31:28" << false << qint64(-1) << qint64(-3);
    QTest::newRow("home draw") << "TSV Musterstadt"
                               << ""
                               << "TSV Musterstadt"
                               << "HSG Altdorf"
                               << "25:25" << true << qint64(0) << qint64(0);
    QTest::newRow("away draw") << "TSV Musterstadt"
                               << ""
                               << "HSG Altdorf"
                               << "TSV Musterstadt"
                               << "25:25" << false << qint64(0) << qint64(0);
    // The short name of the league table decides when there is one.
    QTest::newRow("short name") << "Turnverein Musterstadt 1861"
                                << "TV Musterst."
                                << "HSG Altdorf"
                                << "TV Musterst."
                                << "22:23" << false << qint64(1) << qint64(1);
    // Only the short name tells: the long name is more like the other team of the town.
    QTest::newRow("only the short name is the guest") << "Turnverein Musterstadt 1861"
                                                      << "TV Musterst."
                                                      << "TSV Musterstadt"
                                                      << "TV Musterst."
                                                      << "22:23" << false << qint64(1) << qint64(1);
    // The home cell matches the short name, so the game is at home and 22:23 is a one-goal loss.
    QTest::newRow("only the short name is the home team") << "Turnverein Musterstadt 1861"
                                                          << "TV Musterst."
                                                          << "TV Musterst."
                                                          << "TSV Musterstadt"
                                                          << "22:23" << true << qint64(-1) << qint64(-1);
    // Where neither the row nor a link tells, the own side is the one that stands for either of the team's names
    // better, by the rule that finds the own cell of a game row: the table's name may share a word with a town
    // rival, or name the club's other team as well as the own.
    QTest::newRow("town rival at home, table name shares its word") << "HSG Weinsberg/Obersulm"
                                                                    << "HSG Weinsberg"
                                                                    << "TSV Weinsberg"
                                                                    << "HSG Weinsberg/Obersulm"
                                                                    << "22:36" << false << qint64(1) << qint64(14);
    // Both cells share the club's words, but the own name TSV Weinsberg 2 is the home cell itself,
    // so 22:36 is a home loss by 14.
    QTest::newRow("own second team at home against the first") << "TSV Weinsberg 2"
                                                               << "TSV Weinsberg II"
                                                               << "TSV Weinsberg 2"
                                                               << "TSV Weinsberg"
                                                               << "22:36" << true << qint64(-1) << qint64(-14);
    QTest::newRow("first team away at its second") << "TSV Weinsberg"
                                                   << "TSV Weinsberg"
                                                   << "TSV Weinsberg II"
                                                   << "TSV Weinsberg"
                                                   << "22:36" << false << qint64(1) << qint64(14);
    // Equal likeness: the home team is the own team only when its name is the own name.
    QTest::newRow("tie, home is own in other case") << "Musterstadt"
                                                    << ""
                                                    << "MUSTERSTADT"
                                                    << "musterstadt"
                                                    << "1:0" << true << qint64(1) << qint64(1);
    // Neither cell is the own name, so the game counts as away and the guest's 0 against the home
    // side's 1 is a loss by one.
    QTest::newRow("tie, neither is own") << "Musterstadt"
                                         << ""
                                         << "Musterstadt II"
                                         << "Musterstadt III"
                                         << "1:0" << false << qint64(-1) << qint64(-1);
}

// outcome is fed the row's expected home flag rather than the one isHomeGame returned, so r and d
// are checked against the intended side and do not depend on isHomeGame being right.
void TestGameOutcome::homeAway()
{
    QFETCH(QString, own);
    QFETCH(QString, ownShort);
    QFETCH(QString, home);
    QFETCH(QString, guest);
    QFETCH(QString, score);
    QFETCH(bool, homeGame);
    QFETCH(qint64, r);
    QFETCH(qint64, d);

    QCOMPARE(GameOutcome::isHomeGame(own, ownShort, home, guest), homeGame);
    const GameOutcome::Score s = GameOutcome::readScore(score);
    // outcome is only asked about a score that readScore accepted.
    QVERIFY(s.ok);
    const GameOutcome::Outcome result = GameOutcome::outcome(s, homeGame);
    QCOMPARE(result.r, r);
    QCOMPARE(result.d, d);
}

// Only the ok flag is checked: a score is two numbers around one colon, with blanks allowed around
// them; dashes, words, a missing side or a second colon are rejected.
void TestGameOutcome::score_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::newRow("score") << "30:25" << true;
    QTest::newRow("blanks") << " 30 : 25 " << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("no colon") << "30-25" << false;
    QTest::newRow("one side") << "30:" << false;
    QTest::newRow("not played") << "-:-" << false;
    QTest::newRow("two colons") << "1:2:3" << false;
    QTest::newRow("words") << "abgesagt" << false;
}

void TestGameOutcome::score()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QCOMPARE(GameOutcome::readScore(text).ok, ok);
}

// raw holds blocks split by lines of "---", each with a "LinkLiveticker:" line. Keys come out
// trimmed of blanks and carriage returns, empty blocks give nothing, and a repeated key stays once
// at its first place.
void TestGameOutcome::gameKeys_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("blocks") << "LinkLiveticker: 11\n---\nLinkLiveticker: 12\n---\nLinkLiveticker: 13"
                            << QStringList{"11", "12", "13"};
    QTest::newRow("trailing separator") << "LinkLiveticker: 11\n---\nLinkLiveticker: 12\n---\n"
                                        << QStringList{"11", "12"};
    QTest::newRow("CR and blanks") << "LinkLiveticker: 11 \r\n---\r\nLinkLiveticker:  12\r\n"
                                   << QStringList{"11", "12"};
    QTest::newRow("empty pieces") << "---\n---\nLinkLiveticker: 11\n---\n---" << QStringList{"11"};
    QTest::newRow("repeated key") << "LinkLiveticker: 11\n---\nLinkLiveticker: 12\n---\nLinkLiveticker: 11"
                                  << QStringList{"11", "12"};
    QTest::newRow("nothing") << "" << QStringList();
}

void TestGameOutcome::gameKeys()
{
    QFETCH(QString, raw);
    QFETCH(QStringList, keys);
    QCOMPARE(GameKeys::fromRawData(raw), keys);
}

// SIS-Handball gets the ticker page of the key; Handball4All and nuLiga go through the converter
// with the key as id and h as the digest of that key. nuLiga also passes the prefix as a
// percent-encoded url. A Portal made from a stored number that stands for no portal gives an empty
// address.
void TestGameOutcome::reportAddress_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("address");
    const QString h = PortalAddress::digest("3300001");
    QTest::newRow("SIS-Handball") << Portal::Sis << "2200001"
                                  << "http://liveticker.sis-handball.org/game/show/2200001";
    QTest::newRow("Handball4All") << Portal::H4a << "3300001"
                                  << "https://kaderblick.invalid/pdfparser/parseH4A.php?id=3300001&h=" + h;
    QTest::newRow("nuLiga")
        << Portal::Nuliga << "7400001"
        << "https://kaderblick.invalid/pdfparser/parseNuliga.php?url=https%3A%2F%2Fhnr-handball.&id="
           "7400001&h=" +
               PortalAddress::digest("7400001");
    // The key is encoded in the address, the digest is taken over the key itself.
    QTest::newRow("key with & and blank")
        << Portal::H4a << "33 0&h=1"
        << "https://kaderblick.invalid/pdfparser/parseH4A.php?id=33%200%26h%3D1&h=" + PortalAddress::digest("33 0&h=1");
    QTest::newRow("unknown portal") << portalOf(0) << "1"
                                    << "";
    QTest::newRow("unknown number stored") << portalOf(9) << "1"
                                           << "";
}

void TestGameOutcome::nuligaPrefixStaysOneValue_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::newRow("association host") << "https://hnr-handball.";
    QTest::newRow("ampersand and key") << "https://x.de/?a=1&id=99&h=0#hnr-handball.";
    QTest::newRow("blank and umlaut") << "https://hnr handball ü.";
    QTest::newRow("percent and plus") << "https://a%26b+c.";
}

// The text before the nuLiga domain is the user's: whatever it holds, it stays the one value of "url" and cannot
// change the key or the digest the converter gets.
void TestGameOutcome::nuligaPrefixStaysOneValue()
{
    QFETCH(QString, prefix);
    // StrictMode makes the address invalid on any badly encoded character, so isValid shows every
    // character of the prefix was encoded; an empty fragment shows that a # in it did not cut the
    // query short.
    const QUrl address(PortalAddress::reportRequest(Portal::Nuliga, "7400001", prefix), QUrl::StrictMode);
    QVERIFY(address.isValid());
    QCOMPARE(address.fragment(), QString());
    const QUrlQuery query(address);
    // The decoded query must be exactly these three items in this order; the digest is the same
    // fixed value in every row because only the prefix changes.
    QCOMPARE(query.queryItems(QUrl::FullyDecoded),
             (QList<QPair<QString, QString>>{
                 {"url", prefix}, {"id", "7400001"}, {"h", "f48acc42ab6748fa8b0df27e8d7b39048b00cb74"}}));
}

void TestGameOutcome::reportAddress()
{
    QFETCH(Portal, portal);
    QFETCH(QString, key);
    QFETCH(QString, address);
    // Every row passes the same prefix, so only the nuLiga address shows it.
    QCOMPARE(PortalAddress::reportRequest(portal, key, "https://hnr-handball."), address);
    // The digest of a fixed text is pinned in every row, so any change to how digest hashes fails
    // the whole table.
    QCOMPARE(PortalAddress::digest("abc"), QString("a9993e364706816aba3e25717850c26c9cd0d89d"));
}

// Keys compare without regard to case, while the letter before the bar keeps S|Zora and O|Zora
// apart. Inserting S|ANNA replaces the value stored under S|Anna but keeps that key's first
// spelling and its third place.
void TestGameOutcome::personOrderAndCase()
{
    SpielerDict d;
    auto a = std::make_shared<SpielerObj>();
    auto b = std::make_shared<SpielerObj>();
    auto c = std::make_shared<SpielerObj>();
    d.insert("S|Zora", a);
    d.insert("O|Zora", b);
    d.insert("S|Anna", c);
    QCOMPARE(d.size(), 3);
    QCOMPARE(d.value("s|ZORA"), a);
    QCOMPARE(d.value("o|zora"), b);
    d.insert("S|ANNA", a);
    QCOMPARE(d.keys(), (QStringList{"S|Zora", "O|Zora", "S|Anna"}));
    QCOMPARE(d.values().at(2), a);
}

// Names that differ only in case or in the blanks after the comma are one person; a changed
// letter, an umlaut or a different letter before the bar makes two.
void TestGameOutcome::personSpellings_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("onePerson");
    // Spellings of one person in the live ticker of one real league, and names that are two persons.
    QTest::newRow("capitals and mixed case") << "S|STEPHANY, CHRISTIAN"
                                             << "S|Stephany, Christian" << true;
    QTest::newRow("without and with a blank") << "S|Murselji,Raif"
                                              << "S|Murselji, Raif" << true;
    QTest::newRow("two blanks") << "S|Murselji, Raif"
                                << "S|Murselji,  Raif" << true;
    QTest::newRow("another letter") << "S|Stephany, Christian"
                                    << "S|Stefany, Christian" << false;
    QTest::newRow("an umlaut") << "S|MÜLLER, MORITZ"
                               << "S|MÖLLER, MORITZ" << false;
    QTest::newRow("a player and an official") << "S|Stephany, Christian"
                                              << "O|STEPHANY, CHRISTIAN" << false;
}

// Two spellings of one person make one season record, under the name first read, with both games.
void TestGameOutcome::personSpellings()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, onePerson);
    SpielerDict season;
    for (const QString& name : {first, second}) {
        auto person = std::make_shared<SpielerObj>();
        person->Name = name;
        person->Tore = 3;
        // Each person is added with the number of records so far; the test expects a second
        // spelling of a known person to be folded into that record instead of making a new one.
        SeasonMerge::add(season, person, season.size());
    }
    if (onePerson) {
        QCOMPARE(season.keys(), QStringList{first});
        QCOMPARE(season.values().at(0)->Name, first);
        // Two reads with 3 goals each merge to AnzSpiele 2 and Tore 3 + 3 = 6.
        QCOMPARE(season.values().at(0)->AnzSpiele, 2);
        QCOMPARE(season.values().at(0)->Tore, 6);
    } else {
        QCOMPARE(season.keys(), (QStringList{first, second}));
    }
}

// One won home game of 12 players and no persons: the first and third rows carry it, while the
// second has no games and shows zeros, including 0/0 (0%) as its rate.
void TestGameOutcome::statisticsOfEmptySides()
{
    AnalysisResults results;
    auto game = std::make_shared<SpielObj>();
    game->Ergebnis = "30:25";
    game->HeimAus = "Heimspiel";
    game->SpielGewonnen = 1;
    game->AnzSpieler = 12;
    results.arrSpiele.append(game);
    const ResultTexts cells = SpielAufbereitung(results);
    QVERIFY(cells.showStatistik);
    QCOMPARE(
        SeasonRows::statistics(cells.statistics),
        (QList<QStringList>{{"12", "30:25", "1/1 (100%)"}, {"0", "0:0", "0/0 (0%)"}, {"12", "30:25", "1/1 (100%)"}}));
    // No player or official was added, so both totals in the label are 0.
    QCOMPARE(cells.lblStatistik, QString("0 Offizielle gesamt, 0 Spieler gesamt"));

    // With no games at all, every statistics row must be the zero row.
    const ResultTexts none = SpielAufbereitung(AnalysisResults());
    for (const QStringList& row : SeasonRows::statistics(none.statistics))
        QCOMPARE(row, (QStringList{"0", "0:0", "0/0 (0%)"}));
}

QTEST_GUILESS_MAIN(TestGameOutcome)
#include "tst_gameoutcome.moc"
