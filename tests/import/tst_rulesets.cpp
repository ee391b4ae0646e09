/*
 * Checks the store of 26 rule-set texts behind RuleSets: every built-in set must parse with
 * RuleParser, carry its expected bezeichnung and turn a sample page into the expected raw data
 * through PageReader. Further functions pin the textual layout of the built-in texts, the mapping
 * from portal and kind to a property name, replacing and resetting stored texts, whole-text reads
 * while another thread keeps replacing, and the address prefix PortalAddress derives for nuLiga
 * hosts. The store is shared by the process, so it is reset to the built-in texts both before and
 * after each function.
 */
#include "import/PageReader.h"
#include "import/PortalAddress.h"
#include "import/RuleParser.h"
#include "import/RuleSets.h"

#include <QThread>
#include <QtTest>

#include <atomic>

class tst_RuleSets : public QObject
{
    Q_OBJECT

private slots:
    void init() { RuleSets::resetToBuiltIn(); }
    void cleanup() { RuleSets::resetToBuiltIn(); }

    void builtInSetOnItsPage_data();
    void builtInSetOnItsPage();
    void documentLayout();
    void textReadsTheStore();
    void forPortal_data();
    void forPortal();
    void replaceAndReset();
    void readersSeeWholeTexts();
    void nuligaUrlPref_data();
    void nuligaUrlPref();
};

namespace {

// One report page shared by the four H4A report sets below; each set picks its own part of the
// same text.
const QString kH4AReport = "Spiel/Datum: Spiel 1234 am 12.10.2024 um 18:00 Uhr<br />Endstand 28:25 (14:12)<br />"
                           "Heim: HSG Heim<br />Nr Name Tore 7m Strafe<br />7 Max Muster 5 2/1<br />9 Tim Test 3<br />"
                           "Gast: TV Gast<br />Nr Name Tore 7m Strafe<br />3 Gast Eins 4<br />Handball4all AG";

// Report page shared by the four nuLiga report sets; each set picks its own part of it.
const QString kNuReport = "<html><body>Spielinformation<br />Datum 12.10.2024, 18:00 Uhr<br />"
                          "Spielbeginn 18:00<br />Heimmannschaft HSG Heim Spielort Sporthalle Mitte<br />"
                          "Schiedsrichterbericht<br />Ergebnis 28:25 (14:12)<br />"
                          "Heimmannschaft<br />Nr. Name m.B. 7 Max Muster 5 m.B. 9 Tim Test 3 7-Meter<br />"
                          "Gastmannschaft<br />TV Gast<br />m.B. 3 Gast Eins 4 7-Meter<br /></body></html>";

// Home and guest tables, each with a header row; the expected raw data shows the header row is
// captured as a player as well.
const QString kSisPlayers =
    R"(<table id="home"><thead><tr><th>Nr</th></tr></thead><tbody><tr><td>7</td><td>Max Muster</td></tr>)"
    R"(<tr><td>9</td><td>Tim Test</td></tr></tbody></table><table id="guest"><thead><tr><th>Nr</th></tr></thead>)"
    R"(<tbody><tr><td>3</td><td>Gast Eins</td></tr></tbody></table>)";

} // namespace

void tst_RuleSets::builtInSetOnItsPage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("bezeichnung");
    QTest::addColumn<QString>("page");
    // Raw data holds one "key: value" line per captured field and a "---" line closing each
    // record, in the form PageReader::applyRules returns.
    QTest::addColumn<QString>("rawData");

    // SIS-Handball
    QTest::newRow("SISrpXMLLigaSaison")
        << "SISrpXMLLigaSaison"
        << "LigaSaison"
        << R"(<html><div class="col-md-5 col-md-offset-1"><h1 class="pull-left">Landesliga Männer</h1>)"
           R"(<ul class="pull-right breadcrumb"><li><a id="Saison" href="#">2024/25</a></li></ul></div></html>)"
        << "Liga: Landesliga Männer\nSaison: 2024/25\n---\n";
    // Each matching link becomes its own record, and only the number at the end of the link is
    // kept.
    QTest::newRow("SISrpXMLLinkLiveticker")
        << "SISrpXMLLinkLiveticker"
        << "Liveticker"
        << R"(<h2 id="ligen">Letzte Spiele</h2><table><tbody>)"
           R"(<tr><td><a href="http://liveticker.sis-handball.org/game/show/1001" target="_blank">T</a></td></tr>)"
           R"(<tr><td><a href="http://liveticker.sis-handball.org/game/show/1002" target="_blank">T</a></td></tr>)"
           R"(</tbody></table>)"
        << "LinkLiveticker: 1001\n---\nLinkLiveticker: 1002\n---\n";
    // The capture is the Liga value after the "=" in the table link.
    QTest::newRow("SISrpXMLLinkTabelle")
        << "SISrpXMLLinkTabelle"
        << "SISLinkTabelle"
        << R"(<ul class="nav nav-tabs"><li><a href="http://www.sis-handball.de:80/default.aspx?view=Tabelle&Liga=)"
           R"(0015195055">Tabelle</a></li></ul>)"
        << "LinkTabelle: 0015195055\n---\n";
    // The output order follows the set, not the page: the score stands last in the HTML yet comes
    // first in the raw data.
    QTest::newRow("SISrpXMLLivetickerErgebnis")
        << "SISrpXMLLivetickerErgebnis"
        << "LivetickerErgebnis"
        << R"(<table><thead><tr><th>Datum</th></tr></thead><tbody><tr><td>12.10.2024</td>)"
           R"(<td id="minute_of_play">60:00</td><td>14:12</td></tr></tbody></table>)"
           R"(<div id="score" class="x"><h1 class="big">28:25</h1></div>)"
        << "Ergebnis: 28:25\nDatum: 12.10.2024\nHalbzeit: 14:12\n---\n";
    QTest::newRow("SISrpXMLLivetickerGast")
        << "SISrpXMLLivetickerGast"
        << "LivetickerGast" << kSisPlayers << "Spieler: <th>Nr</th>\n---\nSpieler: <td>3</td><td>Gast Eins</td>\n---\n";
    QTest::newRow("SISrpXMLLivetickerHeim")
        << "SISrpXMLLivetickerHeim"
        << "LivetickerHome" << kSisPlayers
        << "Spieler: <th>Nr</th>\n---\nSpieler: <td>7</td><td>Max Muster</td>\n---\n"
           "Spieler: <td>9</td><td>Tim Test</td>\n---\n";
    QTest::newRow("SISrpXMLLivetickerTeams")
        << "SISrpXMLLivetickerTeams"
        << "SpielTeams"
        << R"(<div class="row" id="teams"><div><h3>HSG Heim</h3></div><div><h3>TV Gast</h3></div></div>)"
        << "Mannschaft: HSG Heim\n---\nMannschaft: TV Gast\n---\n";
    // Both team links in the row match, giving one record per team.
    QTest::newRow("SISrpXMLMannschaften")
        << "SISrpXMLMannschaften"
        << "SISMannschaften"
        << R"(<h2 id="ligen">Letzte Spiele</h2><table><tbody><tr>)"
           R"(<td><a href="http://www.sis-handball.de:80/default.aspx?view=Mannschaft&Liga=0011">HSG Heim</a></td>)"
           R"(<td><a href="http://www.sis-handball.de:80/default.aspx?view=Mannschaft&Liga=0022">TV Gast</a></td>)"
           R"(</tr></tbody></table>)"
        << "Mannschaften: HSG Heim\n---\nMannschaften: TV Gast\n---\n";
    // Values are captured raw: the last field keeps its td tags, while the team link yields just
    // its Liga number.
    QTest::newRow("SISrpXMLTabelle")
        << "SISrpXMLTabelle"
        << "Tabelle"
        << R"(<h2 id="ligen">Tabelle</h2><table><tbody>)"
           R"(<tr class="odd"><td class="icon"></td><td>1</td><td><a href="http://www.sis-handball.de:80/default.aspx?)"
           R"(view=Mannschaft&Liga=0011">HSG Heim</a></td><td>10</td><td>8/1/1</td><td>17:3</td></tr>)"
           R"(<tr class="even"><td class="icon"></td><td>2</td><td><a href="http://www.sis-handball.de:80/default.aspx?)"
           R"(view=Mannschaft&Liga=0022">TV Gast</a></td><td>10</td><td>6/2/2</td><td>14:6</td></tr>)"
           R"(</tbody></table>)"
        << "Platz: 1\nLinkMannschaft: 0011\nMannschaft: HSG Heim\n"
           "SpieleGUVToreDiffPunkte: <td>10</td><td>8/1/1</td><td>17:3</td>\n---\n"
           "Platz: 2\nLinkMannschaft: 0022\nMannschaft: TV Gast\n"
           "SpieleGUVToreDiffPunkte: <td>10</td><td>6/2/2</td><td>14:6</td>\n---\n";

    // Handball4All
    QTest::newRow("H4ArpXMLLigaSaison")
        << "H4ArpXMLLigaSaison"
        << "H4ALigaSaison"
        << R"(<table border="0" class="GamesMenu" cellspacing="0"><tr><td><h1>Spielbetrieb<br>Oberliga Männer - )"
           R"(2024/2025</h1></td></tr></table>)"
        << "Liga: Oberliga Männer\nSaison: 2024/2025\n---\n";
    QTest::newRow("H4ArpXMLLinkLiveticker")
        << "H4ArpXMLLinkLiveticker"
        << "H4ALinkLiveticker"
        << R"(<table><tr><th align="left">Staffel</th><th>Bericht</th></tr>)"
           R"(<tr><td>M-OL</td><td><a href="http://spo.handball4all.de/misc/sboPublicReports.php?sGID=123456")"
           R"( target="_blank">PI</a></td></tr><tr><td>M-OL</td><td>)"
           R"(<a href="http://spo.handball4all.de/misc/sboPublicReports.php?sGID=123457" target="_blank">PI</a>)"
           R"(</td></tr></table>)"
        << "LinkLiveticker: 123456\n---\nLinkLiveticker: 123457\n---\n";
    QTest::newRow("H4ArpXMLLivetickerErgebnis")
        << "H4ArpXMLLivetickerErgebnis"
        << "H4ALivetickerErgebnis" << kH4AReport << "Ergebnis: 28:25\nDatum: 12.10.2024\nHalbzeit: 14:12\n---\n";
    QTest::newRow("H4ArpXMLLivetickerGast") << "H4ArpXMLLivetickerGast"
                                            << "H4ALivetickerGast" << kH4AReport << "Spieler: 3 Gast Eins 4\n---\n";
    QTest::newRow("H4ArpXMLLivetickerHeim")
        << "H4ArpXMLLivetickerHeim"
        << "H4ALivetickerHeim" << kH4AReport << "Spieler: 7 Max Muster 5 2/1\n---\nSpieler: 9 Tim Test 3\n---\n";
    QTest::newRow("H4ArpXMLLivetickerTeams")
        << "H4ArpXMLLivetickerTeams"
        << "H4ALivetickerTeams" << kH4AReport << "MannschaftHeim: HSG Heim\nMannschaftGast: TV Gast\n---\n";
    QTest::newRow("H4ArpXMLMannschaften")
        << "H4ArpXMLMannschaften"
        << "H4AMannschaften"
        << R"(<p>Letzte Aktualisierung: 12.10.2024</p><table><tr><td class="gal">HSG Heim</td>)"
           R"(<td class="gal">TV Gast</td></tr></table>)"
        << "Mannschaften: HSG Heim\n---\nMannschaften: TV Gast\n---\n";
    // LinkMannschaft holds the whole query after orgGrpID=, and the last field starts with a
    // closing tag; the header row gives no record and no Platz is read.
    QTest::newRow("H4ArpXMLTabelle")
        << "H4ArpXMLTabelle"
        << "H4ATabelle"
        << R"(<div><table><tr><th>Platz</th><th>Mannschaft</th></tr>)"
           R"(<tr><td>1.</td><td><a href="?orgGrpID=80&score=1&teamID=11">HSG Heim</a></td><td>10</td><td>17:3</td></tr>)"
           R"(<tr><td>2.</td><td><a href="?orgGrpID=80&score=1&teamID=22">TV Gast</a></td><td>10</td><td>14:6</td></tr>)"
           R"(</table></div>)"
        << "LinkMannschaft: 80&score=1&teamID=11\nMannschaft: HSG Heim\n"
           "SpieleGUVToreDiffPunkte: </td><td>10</td><td>17:3</td>\n---\n"
           "LinkMannschaft: 80&score=1&teamID=22\nMannschaft: TV Gast\n"
           "SpieleGUVToreDiffPunkte: </td><td>10</td><td>14:6</td>\n---\n";

    // nuLiga
    QTest::newRow("NUrpXMLLigaSaison")
        << "NUrpXMLLigaSaison"
        << "nuLigaSaison"
        << R"(<h1>Verband</h1><b>Tabelle</b><table><tr><td><b>2024/25</b></td><td><a href=")"
           R"(/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/groupPage?championship=HNR">Oberliga Männer</a></td></tr>)"
           R"(</table><h2>Spieltermine</h2>)"
        << "Liga: Oberliga Männer\nSaison: 2024/25\n---\n";
    QTest::newRow("NUrpXMLLinkLiveticker")
        << "NUrpXMLLinkLiveticker"
        << "nuLinkLiveticker"
        << R"(<h2>Spieltermine</h2><table><tr><td><a href="/cgi-bin/WebObjects/nuLigaDokumentHBDE.woa/wa/nuDokument?)"
           R"(dokument=meetingReportHB&meeting=7001">Bericht</a></td></tr><tr><td><a href="/cgi-bin/WebObjects/)"
           R"(nuLigaDokumentHBDE.woa/wa/nuDokument?dokument=meetingReportHB&meeting=7002">Bericht</a></td></tr></table>)"
        << "LinkLiveticker: 7001\n---\nLinkLiveticker: 7002\n---\n";
    QTest::newRow("NUrpXMLLivetickerErgebnis")
        << "NUrpXMLLivetickerErgebnis"
        << "nuLivetickerErgebnis" << kNuReport << "Ergebnis: 28:25\nDatum: 12.10.2024\nHalbzeit: 14:12\n---\n";
    QTest::newRow("NUrpXMLLivetickerGast") << "NUrpXMLLivetickerGast"
                                           << "nuSpielerGast" << kNuReport << "SpielerGast: 3 Gast Eins 4\n---\n";
    QTest::newRow("NUrpXMLLivetickerHeim")
        << "NUrpXMLLivetickerHeim"
        << "nuSpielerHeim" << kNuReport << "SpielerHeim: 7 Max Muster 5\n---\nSpielerHeim: 9 Tim Test 3\n---\n";
    QTest::newRow("NUrpXMLLivetickerTeams")
        << "NUrpXMLLivetickerTeams"
        << "nuLivetickerTeams" << kNuReport << "MannschaftHeim: HSG Heim\nMannschaftGast: TV Gast\n---\n";
    // Each capture spans the markup from the hall link up to the score, so one record holds both
    // team cells with their tags.
    QTest::newRow("NUrpXMLMannschaften")
        << "NUrpXMLMannschaften"
        << "nuMannschaften"
        << R"(<h2>Spieltermine Vorrunde</h2><table><tr><td>Sa.</td><td><a href="/cgi-bin/WebObjects/nuLigaHBDE.woa/)"
           R"(wa/courtInfo?federation=HNR&roster=1"><span>Halle</span></a></td><td>HSG Heim</td><td>TV Gast</td>)"
           R"(<td><span>28:25</span></td></tr><tr><td>So.</td><td><a href="/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/)"
           R"(courtInfo?federation=HNR&roster=2"><span>Halle</span></a></td><td>TV Gast</td><td>HSG Heim</td>)"
           R"(<td><span>20:20</span></td></tr></table>)"
        << "Mannschaften: </a></td><td>HSG Heim</td><td>TV Gast</td><td>\n---\n"
           "Mannschaften: </a></td><td>TV Gast</td><td>HSG Heim</td><td>\n---\n";
    // One nuLiga table page serves two sets, NUrpXMLTabelle and NUrpXMLLinkTabelle, each
    // extracting a different field.
    const QString nuTable =
        R"(<h2>Tabelle</h2><table><tr><td><a href="/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/groupPage?)"
        R"(championship=HNR+24%2F25&group=123">Oberliga</a><br />3. Platz</td><td>&nbsp;10 14:6 300:250</td></tr>)"
        R"(</table><p>Spielleiter: X</p>)";
    // The "&nbsp;" before the numbers belongs to the pattern and stays out of the value; "3.
    // Platz" gives Platz 3.
    QTest::newRow("NUrpXMLTabelle") << "NUrpXMLTabelle"
                                    << "nuMannschaftTabelle" << nuTable
                                    << "Platz: 3\nSpieleGUVToreDiffPunkte: 10 14:6 300:250\n---\n";
    // The capture keeps the query as written on the page: "+" and "%2F" are not decoded.
    QTest::newRow("NUrpXMLLinkTabelle") << "NUrpXMLLinkTabelle"
                                        << "nuLinkTabelle" << nuTable << "LinkTabelle: HNR+24%2F25&group=123\n---\n";
}

void tst_RuleSets::builtInSetOnItsPage()
{
    QFETCH(QString, name);
    QFETCH(QString, bezeichnung);
    QFETCH(QString, page);
    QFETCH(QString, rawData);

    // init has just reset the store, so this is the built-in text.
    const QString rules = RuleSets::text(name);
    const Result<RuleTable> read = RuleParser().ImportXML(rules);
    QVERIFY(read.ok());
    const RuleTable& table = read.value;
    QCOMPARE(table.value("bezeichnung"), bezeichnung);
    // The parsed table keeps its entries in order, and its third entry must be keyed eingrenzung.
    QCOMPARE(table.at(2).first, "eingrenzung");

    PageReader reader;
    // applyRules gets the raw rule text rather than the parsed table; an empty error string marks
    // success.
    const Result<QString> applied = reader.applyRules(rules, page);
    QCOMPARE(applied.value, rawData);
    QCOMPARE(applied.error, QString());
}

void tst_RuleSets::documentLayout()
{
    const QStringList names = RuleSets::names();
    QCOMPARE(names.size(), 26);
    // A QSet drops repeats, so equal sizes prove the 26 names are distinct.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 26);
    for (const QString& name : names) {
        const QString text = RuleSets::text(name);
        // Every text is a single line with the same XML declaration and root element, and neither
        // line ends, tabs nor a blank between two tags may appear in it.
        QVERIFY2(text.startsWith(R"(<?xml version="1.0" encoding="UTF-8"?><RuleParser><Regelsatz bezeichnung=")"),
                 qPrintable(name));
        QVERIFY2(text.endsWith("</Regelsatz></RuleParser>"), qPrintable(name));
        QVERIFY2(!text.contains(u'\n') && !text.contains("> <") && !text.contains(u'\t'), qPrintable(name));
        // Numeric character references and &apos; are refused.
        QVERIFY2(!text.contains("&#") && !text.contains("&apos;"), qPrintable(name));
        // Every character must be plain ASCII, below 128.
        for (const QChar c : text)
            QVERIFY2(c.unicode() < 128, qPrintable(name));
        const Result<RuleTable> read = RuleParser().ImportXML(text);
        QVERIFY(read.ok());
        // Every set must carry a non-empty url.
        QVERIFY2(!read.value.value("url").isEmpty(), qPrintable(name));
    }
    // The one pattern that carries an entity of the page itself keeps it as six characters.
    const Result<RuleTable> read = RuleParser().ImportXML(RuleSets::text("NUrpXMLTabelle"));
    QVERIFY(read.ok());
    QVERIFY(read.value.value("SpieleGUVToreDiffPunkte").contains("&nbsp;{%}</td>"));
    QVERIFY(RuleSets::text("NUrpXMLTabelle").contains("&amp;nbsp;"));
}

void tst_RuleSets::textReadsTheStore()
{
    QCOMPARE(RuleSets::text("SISrpXMLTabelle"), RuleSets::builtIn("SISrpXMLTabelle"));
    QCOMPARE(RuleSets::text("H4ArpXMLLivetickerGast"), RuleSets::builtIn("H4ArpXMLLivetickerGast"));
    // replace accepts any text for a known property, even one that is no XML, and text() returns
    // it unchanged.
    QVERIFY(RuleSets::replace("NUrpXMLLinkTabelle", "neu"));
    QCOMPARE(RuleSets::text("NUrpXMLLinkTabelle"), "neu");
}

void tst_RuleSets::forPortal_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    // Nine kinds for three portals give 27 rows; H4A has no LinkTabelle set, leaving 26 names, one
    // per stored set.
    const QStringList kinds{"LigaSaison",         "LinkLiveticker", "LinkTabelle",
                            "LivetickerErgebnis", "LivetickerGast", "LivetickerHeim",
                            "LivetickerTeams",    "Mannschaften",   "Tabelle"};
    // The property name is the portal's prefix followed by the kind, for example Portal::Sis with
    // "Tabelle" gives "SISrpXMLTabelle".
    const QList<std::pair<Portal, QString>> prefixes{
        {Portal::Sis, "SISrpXML"}, {Portal::H4a, "H4ArpXML"}, {Portal::Nuliga, "NUrpXML"}};
    for (const auto& [portal, prefix] : prefixes)
        for (const QString& kind : kinds) {
            const bool none = portal == Portal::H4a && kind == "LinkTabelle";
            QTest::addRow("%s %s", qPrintable(prefix), qPrintable(kind))
                << portal << kind << (none ? QString() : prefix + kind);
        }
    QTest::newRow("no portal") << Portal::None << "Tabelle"
                               << "";
    // portalOf turns stored integers into a Portal; 0, 4 and -1 all lead to no set.
    QTest::newRow("stored 0") << portalOf(0) << "Tabelle"
                              << "";
    QTest::newRow("stored 4") << portalOf(4) << "Tabelle"
                              << "";
    QTest::newRow("stored -1") << portalOf(-1) << "Tabelle"
                               << "";
    QTest::newRow("unknown kind") << Portal::Sis << "Spielplan"
                                  << "";
    // Kinds are matched with their case, so "tabelle" finds nothing.
    QTest::newRow("kind in other case") << Portal::Sis << "tabelle"
                                        << "";
    // "SpielTeams" is the bezeichnung inside SISrpXMLLivetickerTeams, but only kind names are
    // accepted.
    QTest::newRow("report kind name is not a kind") << Portal::Sis << "SpielTeams"
                                                    << "";
}

void tst_RuleSets::forPortal()
{
    QFETCH(Portal, portal);
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QCOMPARE(RuleSets::nameForPortal(portal, kind), name);
    // forPortal returns the current stored text of the named property, or an empty string whenever
    // no name is found.
    QCOMPARE(RuleSets::forPortal(portal, kind), name.isEmpty() ? QString() : RuleSets::text(name));
}

void tst_RuleSets::replaceAndReset()
{
    // replace accepts only stored property names; an unknown name and a download label such as
    // "SISTabelle" both return false.
    QVERIFY(!RuleSets::replace("Tabelle", "x"));
    QVERIFY(!RuleSets::replace("SISTabelle", "x"));
    QVERIFY(RuleSets::replace("SISrpXMLTabelle", "ersetzt"));
    QCOMPARE(RuleSets::text("SISrpXMLTabelle"), "ersetzt");
    // Lookups by portal and kind read the same store, so they see the replacement at once.
    QCOMPARE(RuleSets::forPortal(Portal::Sis, "Tabelle"), "ersetzt");
    // A replacement touches only its own property.
    QCOMPARE(RuleSets::text("H4ArpXMLTabelle"), RuleSets::builtIn("H4ArpXMLTabelle"));
    RuleSets::resetToBuiltIn();
    QCOMPARE(RuleSets::text("SISrpXMLTabelle"), RuleSets::builtIn("SISrpXMLTabelle"));
    // An unknown property reads as an empty string.
    QCOMPARE(RuleSets::text("unbekannt"), QString());
}

void tst_RuleSets::readersSeeWholeTexts()
{
    const QString oldText = RuleSets::builtIn("SISrpXMLMannschaften");
    // The new text is far longer than the built-in one, so a read caught in the middle of a
    // replacement would differ from both.
    const QString newText = QString(5000, u'n');
    std::atomic_bool stop{false};
    std::atomic_int torn{0};
    // The reader loops until stop is set and counts every text that is neither the old nor the new
    // one as torn.
    std::unique_ptr<QThread> reader(QThread::create([&] {
        while (!stop.load()) {
            const QString text = RuleSets::text("SISrpXMLMannschaften");
            if (text != oldText && text != newText)
                torn.fetch_add(1);
        }
    }));
    reader->start();
    // The writes alternate, new text at even i and old text at odd i, so the last one, at i =
    // 1999, restores the built-in text.
    for (int i = 0; i < 2000; ++i)
        RuleSets::replace("SISrpXMLMannschaften", i % 2 ? oldText : newText);
    // stop must be set before waiting or wait would block for ever, and the thread must have
    // finished before unique_ptr destroys the QThread.
    stop = true;
    reader->wait();
    QCOMPARE(torn.load(), 0);
}

void tst_RuleSets::nuligaUrlPref_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("association host")
        << "https://hnr-handball.liga.nu/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/teamPortrait?teamtable=1"
        << "https://hnr-handball.";
    QTest::newRow("another association") << "http://bhv-handball.liga.nu/cgi-bin/x"
                                         << "http://bhv-handball.";
    // Surrounding blanks and the line end are trimmed first.
    QTest::newRow("blanks and line end around") << "  https://hvw-handball.liga.nu/x\n"
                                                << "https://hvw-handball.";
    // The domain is found in any case, while the prefix keeps the case as typed.
    QTest::newRow("letter case") << "https://HNR-handball.LIGA.NU/x"
                                 << "https://HNR-handball.";
    // Addresses outside liga.nu, and an empty one, give an empty prefix.
    QTest::newRow("no nuLiga address") << "https://www.sis-handball.de/x"
                                       << "";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_RuleSets::nuligaUrlPref()
{
    QFETCH(QString, address);
    QFETCH(QString, prefix);
    QCOMPARE(PortalAddress::nuligaUrlPref(address), prefix);
}

QTEST_GUILESS_MAIN(tst_RuleSets)
#include "tst_rulesets.moc"
