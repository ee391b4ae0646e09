/*
 * Tests the team dossier's text builder in DossierText through its static calls. GetSpielerMain
 * turns a list of player rows into blocks in list order, using mode 0 for every row and mode 1 for
 * rows whose record has a remark. Export wraps that summary with the headline, the table and
 * statistics figures, an optional team note and a heading chosen by its last flag. GetSpielerData
 * renders one row's line, penaltiesOf(portal) picks how penalties are printed, and exportName
 * derives a name from the headline. The helpers build records keyed "S|" plus the name, and the
 * rows share those records by pointer.
 */
#include "analysis/DossierText.h"
#include "analysis/SpielerDict.h"

#include <QtTest>

// Registers the row type with Qt's meta-type system so data-driven test columns can carry rows and
// lists of rows.
Q_DECLARE_METATYPE(DossierText::PlayerRow)

// The team dossier's texts, fed with the records of the worked example: a team whose figures no fixture season
// gives, so the builder is tested on its own and the window only on what it copies.
class TestDossierText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exportAllPlayers();
    void exportPlayersWithRemark();
    void exportEmptyPlayerList_data();
    void exportEmptyPlayerList();
    void exportWithoutNote();
    void summaryLine_data();
    void summaryLine();
    void penaltiesByPortal_data();
    void penaltiesByPortal();
    void penaltyKindsWhereKnown_data();
    void penaltyKindsWhereKnown();
    void multiLineRemarkKeepsOneEmptyLineBetweenBlocks();
    void rowWithoutRecordIsLeftOut();
    void rowOrderFollowsTheList();
    void exportName_data();
    void exportName();

private:
    // Builds one record from raw counters: flags goes to Position, m7Taken and m7Scored to the 7m
    // totals, and warnings, suspensions and disqualifications to the three penalty counters.
    static SpielerPtr player(const QString& name, const QString& flags, bool leftHanded, qint64 games, qint64 goals,
                             qint64 m7Taken, qint64 m7Scored, qint64 warnings, qint64 suspensions,
                             qint64 disqualifications, const QString& remark);
    // Two records: one with a remark and one without, so mode 1 keeps exactly one of them.
    static SpielerDict examplePlayers();
    // The rows of the example's list, each with its record in `players` (none for a name it lacks).
    static QList<DossierText::PlayerRow> exampleRows(const SpielerDict& players = examplePlayers());
    // Team figures in the shape Export prints, already formatted as strings so the builder does no
    // arithmetic on them.
    static DossierText::Figures exampleFigures();
};

SpielerPtr TestDossierText::player(const QString& name, const QString& flags, bool leftHanded, qint64 games,
                                   qint64 goals, qint64 m7Taken, qint64 m7Scored, qint64 warnings, qint64 suspensions,
                                   qint64 disqualifications, const QString& remark)
{
    auto p = std::make_shared<SpielerObj>();
    // The name gets the same "S|" prefix that examplePlayers uses as its key, yet every expected
    // line shows only the part after it.
    p->Name = "S|" + name;
    p->Position = flags;
    p->Linkshaender = leftHanded;
    p->AnzSpiele = games;
    p->Tore = goals;
    p->m7Gesamt = m7Taken;
    p->m7Verwandelt = m7Scored;
    p->Verwarnung = warnings;
    p->ZweiMinuten = suspensions;
    p->Disqualifikation = disqualifications;
    p->Bemerkung = remark;
    return p;
}

SpielerDict TestDossierText::examplePlayers()
{
    SpielerDict players;
    // Max's average of "4" in exampleRows is 72 goals over 18 games; his remark is what mode 1
    // keeps.
    players.insert("S|Max Beispiel",
                   player("Max Beispiel", "1000100", true, 18, 72, 10, 8, 2, 3, 0, "Starker Gegenstoßspieler."));
    // Jan has an empty remark, so mode 1 drops him and his block in mode 0 ends without a remark
    // line.
    players.insert("S|Jan Muster", player("Jan Muster", "0000001", false, 17, 0, 0, 0, 1, 0, 0, ""));
    return players;
}

QList<DossierText::PlayerRow> TestDossierText::exampleRows(const SpielerDict& players)
{
    // Each row is record, jersey, positions text and average goals text. value() gives a null
    // pointer for a name missing from `players`, and the rows hold the same records the dict
    // holds.
    return {{players.value("S|Max Beispiel"), "7", "LA, [RA]", "4"}, {players.value("S|Jan Muster"), "12", "Tor", "0"}};
}

DossierText::Figures TestDossierText::exampleFigures()
{
    DossierText::Figures figures;
    // Table fields in print order are games, won/drawn/lost, goals with difference (504 minus 486
    // is 18), points and place.
    figures.table = {"18", "10/2/6", "504:486 (18)", "22:14", "4/14"};
    figures.statistik = "3 Offizielle gesamt, 16 Spieler gesamt";
    // Each inner list is home, away and total, holding players, goals and won games. Export prints
    // them per kind across the three venues, so statistics[0][0], 13, lands in "Anzahl Spieler
    // Heim: 13".
    figures.statistics = {{"13", "29:26", "6/9 (67%)"}, {"12", "27:28", "4/9 (44%)"}, {"13", "28:27", "10/18 (56%)"}};
    return figures;
}

void TestDossierText::exportAllPlayers()
{
    // Mode 0 keeps both rows, Max first as in the list.
    const QString summary = DossierText::GetSpielerMain(exampleRows(), 0);
    const QString text = DossierText::Export("TV Musterdorf, 2018-2019, Landesliga Nord", exampleFigures(),
                                             "Schnelles Umschaltspiel, Abwehr meist 6:0.", summary, true);
    // Held as UTF-8 bytes and compared against text.toUtf8(), so a difference in any non-ASCII
    // character also fails. Each block is separated by one empty line, and the heading says "Alle
    // Spieler" because Export got true.
    const QByteArray expected =
        "TV Musterdorf, 2018-2019, Landesliga Nord\n"
        "\n"
        "Spiele: 18, Spiele G/U/V: 10/2/6, Tore (Diff): 504:486 (18), Punkte: 22:14, Platz 4/14\n"
        "3 Offizielle gesamt, 16 Spieler gesamt\n"
        "\xC3\x98 Anzahl Spieler Heim: 13, Ausw\xC3\xA4rts: 12, Gesamt: 13\n"
        "\xC3\x98 Tore Heim: 29:26, Ausw\xC3\xA4rts: 27:28, Gesamt: 28:27\n"
        "Gewonnen Heim: 6/9 (67%), Ausw\xC3\xA4rts: 4/9 (44%), Gesamt: 10/18 (56%)\n"
        "\n"
        "Informationen zur Mannschaft\n"
        "\n"
        "Schnelles Umschaltspiel, Abwehr meist 6:0.\n"
        "\n"
        "Informationen zu den Spielern (Alle Spieler)\n"
        "\n"
        "[7] Max Beispiel, LA, [RA] (LH): 18 Spiele, 72 Feldtore (\xC3\x98 4 Tore), 7m: 10/8, Verwarnung: 2, "
        "Hinausstellung: 3, D/D+B: 0\n"
        "Starker Gegensto\xC3\x9Fspieler.\n"
        "\n"
        "[12] Jan Muster, Tor: 17 Spiele, 0 Feldtore (\xC3\x98 0 Tore), 7m: 0/0, Verwarnung: 1, Hinausstellung: 0, "
        "D/D+B: 0\n";
    QCOMPARE(text.toUtf8(), expected);
}

void TestDossierText::exportPlayersWithRemark()
{
    // Only Max has a remark, so the summary is his line, his remark and a final newline, with no
    // empty line after it.
    const QString summary = DossierText::GetSpielerMain(exampleRows(), 1);
    QCOMPARE(summary, "[7] Max Beispiel, LA, [RA] (LH): 18 Spiele, 72 Feldtore (Ø 4 Tore), 7m: 10/8, Verwarnung: 2, "
                      "Hinausstellung: 3, D/D+B: 0\nStarker Gegenstoßspieler.\n");
    const QString text = DossierText::Export("TV Musterdorf, 2018-2019, Landesliga Nord", exampleFigures(),
                                             "Schnelles Umschaltspiel, Abwehr meist 6:0.", summary, false);
    // False switches the heading to the remark-only wording, and the summary is appended unchanged
    // after one empty line.
    QVERIFY(text.endsWith("\n\nInformationen zu den Spielern (Nur Spieler mit Bemerkungen)\n\n" + summary));
}

void TestDossierText::exportEmptyPlayerList_data()
{
    QTest::addColumn<QList<DossierText::PlayerRow>>("rows");
    QTest::addColumn<qint64>("mode");
    QTest::addColumn<QString>("heading");
    // An empty list and a list whose only row lacks a remark both must leave the same one-newline
    // summary.
    QTest::newRow("no player rows, all") << QList<DossierText::PlayerRow>() << qint64(0)
                                         << "Informationen zu den Spielern (Alle Spieler)";
    QTest::newRow("no remark, with remark only")
        << QList<DossierText::PlayerRow>{{examplePlayers().value("S|Jan Muster"), "12", "Tor", "0"}} << qint64(1)
        << "Informationen zu den Spielern (Nur Spieler mit Bemerkungen)";
}

void TestDossierText::exportEmptyPlayerList()
{
    QFETCH(QList<DossierText::PlayerRow>, rows);
    QFETCH(qint64, mode);
    QFETCH(QString, heading);
    const QString summary = DossierText::GetSpielerMain(rows, mode);
    // GetSpielerMain yields a lone "\n" whenever no row is kept, never an empty string.
    QCOMPARE(summary, "\n");
    const QString text = DossierText::Export("TV Musterdorf, 2018-2019, Landesliga Nord", exampleFigures(),
                                             "Abwehr 6:0", summary, mode == 0);
    // The text ends in three newlines: two after the heading and the summary's own one. The mode
    // decides which heading is expected.
    QVERIFY2(text.endsWith("Abwehr 6:0\n\n" + heading + "\n\n\n"), qPrintable(text));
}

void TestDossierText::exportWithoutNote()
{
    // An empty team note drops the whole "Informationen zur Mannschaft" block, so the statistics
    // are followed directly by the players heading.
    const QString text =
        DossierText::Export("TV Musterdorf, 2018-2019, Landesliga Nord", exampleFigures(), "", "\n", true);
    QCOMPARE(text, "TV Musterdorf, 2018-2019, Landesliga Nord\n\n"
                   "Spiele: 18, Spiele G/U/V: 10/2/6, Tore (Diff): 504:486 (18), Punkte: 22:14, Platz 4/14\n"
                   "3 Offizielle gesamt, 16 Spieler gesamt\n"
                   "Ø Anzahl Spieler Heim: 13, Auswärts: 12, Gesamt: 13\n"
                   "Ø Tore Heim: 29:26, Auswärts: 27:28, Gesamt: 28:27\n"
                   "Gewonnen Heim: 6/9 (67%), Auswärts: 4/9 (44%), Gesamt: 10/18 (56%)\n"
                   "\n"
                   "Informationen zu den Spielern (Alle Spieler)\n\n\n");
}

void TestDossierText::summaryLine_data()
{
    QTest::addColumn<QString>("flags");
    QTest::addColumn<bool>("leftHanded");
    QTest::addColumn<QString>("jersey");
    QTest::addColumn<QString>("positions");
    QTest::addColumn<QString>("line");
    // "(LH)" follows the positions text when the record is left-handed.
    QTest::newRow("positions, left-handed") << "1000100" << true << "7"
                                            << "LA, [RA]"
                                            << "[7] Max Beispiel, LA, [RA] (LH): 5 Spiele, 9 Feldtore (Ø 1,8 Tore), "
                                               "7m: 3/2, Verwarnung: 1, Hinausstellung: 4, D/D+B: 1";
    // In these cases an empty positions cell, with flags empty or all zero, prints "Position
    // unbekannt" in place of positions.
    QTest::newRow("empty flag text") << "" << false << "7"
                                     << ""
                                     << "[7] Max Beispiel, Position unbekannt: 5 Spiele, 9 Feldtore (Ø 1,8 Tore), "
                                        "7m: 3/2, Verwarnung: 1, Hinausstellung: 4, D/D+B: 1";
    // The import stores seven "0" for a report that names no position; the list's positions cell is then empty.
    QTest::newRow("no flag set") << "0000000" << false << "7"
                                 << ""
                                 << "[7] Max Beispiel, Position unbekannt: 5 Spiele, 9 Feldtore (Ø 1,8 Tore), "
                                    "7m: 3/2, Verwarnung: 1, Hinausstellung: 4, D/D+B: 1";
    QTest::newRow("no flag set, left-handed") << "0000000" << true << "7"
                                              << ""
                                              << "[7] Max Beispiel, Position unbekannt (LH): 5 Spiele, 9 Feldtore "
                                                 "(Ø 1,8 Tore), 7m: 3/2, Verwarnung: 1, Hinausstellung: 4, D/D+B: 1";
    // An empty jersey still prints its brackets as "[]".
    QTest::newRow("empty jersey") << "0000001" << false << ""
                                  << "Tor"
                                  << "[] Max Beispiel, Tor: 5 Spiele, 9 Feldtore (Ø 1,8 Tore), 7m: 3/2, "
                                     "Verwarnung: 1, Hinausstellung: 4, D/D+B: 1";
}

void TestDossierText::summaryLine()
{
    QFETCH(QString, flags);
    QFETCH(bool, leftHanded);
    QFETCH(QString, jersey);
    QFETCH(QString, positions);
    QFETCH(QString, line);
    // Fixed counters: 5 games, 9 goals, 7m 3/2, then 1, 4 and 1 for the three penalty kinds. The
    // average "1,8" (9/5 with a decimal comma) is passed in as text and printed verbatim.
    const SpielerPtr p = player("Max Beispiel", flags, leftHanded, 5, 9, 3, 2, 1, 4, 1, "");
    // Without a penalty argument, GetSpielerData prints the three separate counters, like
    // SIS-Handball.
    QCOMPARE(DossierText::GetSpielerData({p, jersey, positions, "1,8"}), line);
}

void TestDossierText::penaltiesByPortal_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QString>("line");
    // SIS-Handball keeps the three counters and ignores Strafen; the other portals, including the
    // fallback for 0 and 4, print Strafen alone.
    QTest::newRow("SIS-Handball") << Portal::Sis
                                  << "[7] Max Beispiel, Tor: 5 Spiele, 9 Feldtore (Ø 1,8 Tore), 7m: 3/2, "
                                     "Verwarnung: 1, Hinausstellung: 4, D/D+B: 1";
    QTest::newRow("Handball4All") << Portal::H4a
                                  << "[7] Max Beispiel, Tor: 5 Spiele, 9 Feldtore (Ø 1,8 Tore), 7m: 3/2, Strafen: 4";
    QTest::newRow("nuLiga") << Portal::Nuliga
                            << "[7] Max Beispiel, Tor: 5 Spiele, 9 Feldtore (Ø 1,8 Tore), 7m: 3/2, Strafen: 4";
    // A team without a known portal counts like the two portals that give one figure.
    QTest::newRow("none stored") << portalOf(0)
                                 << "[7] Max Beispiel, Tor: 5 Spiele, 9 Feldtore (Ø 1,8 Tore), 7m: 3/2, Strafen: 4";
    QTest::newRow("unknown number stored")
        << portalOf(4) << "[7] Max Beispiel, Tor: 5 Spiele, 9 Feldtore (Ø 1,8 Tore), 7m: 3/2, Strafen: 4";
}

// Handball4All and nuLiga persons carry every penalty in all three counters; their line gives the one figure.
void TestDossierText::penaltiesByPortal()
{
    QFETCH(Portal, portal);
    QFETCH(QString, line);
    const SpielerPtr p = player("Max Beispiel", "0000001", false, 5, 9, 3, 2, 1, 4, 1, "");
    p->Strafen = 4; // one bare time in each of four games, read back from the stored lines
    const DossierText::PlayerRow row{p, "7", "Tor", "1,8"};
    // The line must not depend on whether it is rendered alone or inside the summary.
    QCOMPARE(DossierText::GetSpielerData(row, DossierText::penaltiesOf(portal)), line);
    // One row without a remark in mode 0 gives exactly its line plus a newline.
    QCOMPARE(DossierText::GetSpielerMain({row}, 0, DossierText::penaltiesOf(portal)), line + "\n");
}

void TestDossierText::penaltyKindsWhereKnown_data()
{
    QTest::addColumn<qint64>("warnings");
    QTest::addColumn<qint64>("suspensions");
    QTest::addColumn<qint64>("disqualifications");
    QTest::addColumn<qint64>("penalties");
    QTest::addColumn<QString>("end");
    // Here 2+2+2 is 6, not 2, so the kinds are not named and only the one figure shows.
    QTest::newRow("bare times, each in all three counters")
        << qint64(2) << qint64(2) << qint64(2) << qint64(2) << ", Strafen: 2";
    // 1+2+1 equals the 4 penalties, so the kinds are listed in parentheses after the figure.
    QTest::newRow("kinds from the report PDF") << qint64(1) << qint64(2) << qint64(1) << qint64(4)
                                               << ", Strafen: 4 (Verwarnung: 1, Hinausstellung: 2, D/D+B: 1)";
    // With every counter at zero, only "Strafen: 0" is expected and no kind list.
    QTest::newRow("no penalty") << qint64(0) << qint64(0) << qint64(0) << qint64(0) << ", Strafen: 0";
}

// The one figure stays every penalty; where the kinds add up to it they are the report's own and are named.
void TestDossierText::penaltyKindsWhereKnown()
{
    QFETCH(qint64, warnings);
    QFETCH(qint64, suspensions);
    QFETCH(qint64, disqualifications);
    QFETCH(qint64, penalties);
    QFETCH(QString, end);
    const SpielerPtr p =
        player("Max Beispiel", "0000001", false, 5, 9, 3, 2, warnings, suspensions, disqualifications, "");
    p->Strafen = penalties;
    // Uses the Handball4All form, where Strafen drives the figure.
    const QString line = DossierText::GetSpielerData({p, "7", "Tor", "1,8"}, DossierText::penaltiesOf(Portal::H4a));
    QCOMPARE(line, "[7] Max Beispiel, Tor: 5 Spiele, 9 Feldtore (Ø 1,8 Tore), 7m: 3/2" + end);
}

void TestDossierText::multiLineRemarkKeepsOneEmptyLineBetweenBlocks()
{
    SpielerDict players = examplePlayers();
    // Changing remarks through the dict changes the records the rows are then built from, because
    // both hold the same pointer.
    players.value("S|Max Beispiel")->Bemerkung = "Wirft gern hoch.\nSchwach im Rückzug.";
    players.value("S|Jan Muster")->Bemerkung = "Hält 7m gut.";
    // A two-line remark is printed as is, and the blocks stay separated by exactly one empty line.
    QCOMPARE(DossierText::GetSpielerMain(exampleRows(players), 1),
             "[7] Max Beispiel, LA, [RA] (LH): 18 Spiele, 72 Feldtore (Ø 4 Tore), 7m: 10/8, Verwarnung: 2, "
             "Hinausstellung: 3, D/D+B: 0\n"
             "Wirft gern hoch.\nSchwach im Rückzug.\n"
             "\n"
             "[12] Jan Muster, Tor: 17 Spiele, 0 Feldtore (Ø 0 Tore), 7m: 0/0, Verwarnung: 1, Hinausstellung: 0, "
             "D/D+B: 0\n"
             "Hält 7m gut.\n");
}

void TestDossierText::rowWithoutRecordIsLeftOut()
{
    QList<DossierText::PlayerRow> rows = exampleRows();
    // A row with a null record goes between the two; it must vanish without leaving an extra empty
    // line.
    rows.insert(1, {nullptr, "3", "RM", "2"});
    QCOMPARE(DossierText::GetSpielerMain(rows, 0),
             "[7] Max Beispiel, LA, [RA] (LH): 18 Spiele, 72 Feldtore (Ø 4 Tore), 7m: 10/8, Verwarnung: 2, "
             "Hinausstellung: 3, D/D+B: 0\n"
             "Starker Gegenstoßspieler.\n"
             "\n"
             "[12] Jan Muster, Tor: 17 Spiele, 0 Feldtore (Ø 0 Tore), 7m: 0/0, Verwarnung: 1, Hinausstellung: 0, "
             "D/D+B: 0\n");
}

void TestDossierText::rowOrderFollowsTheList()
{
    QList<DossierText::PlayerRow> rows = exampleRows();
    // With the dict unchanged, swapping the rows must swap the blocks, so output order comes from
    // the list alone.
    std::swap(rows[0], rows[1]);
    QVERIFY(DossierText::GetSpielerMain(rows, 0).startsWith("[12] Jan Muster, Tor: 17 Spiele, "));
}

void TestDossierText::exportName_data()
{
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("name");
    // Each ", " becomes "-", so the headline's three parts join into one name.
    QTest::newRow("worked example") << "TV Musterdorf, 2018-2019, Landesliga Nord"
                                    << "TV Musterdorf-2018-2019-Landesliga Nord";
    QTest::newRow("comma in the team name") << "TV Musterdorf, Abt. Handball, 2018-2019, Landesliga Nord"
                                            << "TV Musterdorf-Abt. Handball-2018-2019-Landesliga Nord";
    // Only a comma followed by a blank is replaced; "A,B" stays intact.
    QTest::newRow("comma without blank stays") << "SG A,B, 2024/25, Liga"
                                               << "SG A,B-2024/25-Liga";
}

void TestDossierText::exportName()
{
    QFETCH(QString, headline);
    QFETCH(QString, name);
    QCOMPARE(DossierText::exportName(headline), name);
}

// Runs the tests without creating an application object, and the moc include supplies the
// meta-object code for the class defined in this file.
QTEST_APPLESS_MAIN(TestDossierText)
#include "tst_dossiertext.moc"
