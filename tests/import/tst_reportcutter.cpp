/*
 * Checks ReportCutter::cut on hand-written rule-engine output, one data row per portal, report
 * kind and outcome. cut_data builds rows of raw text plus the engine's error. cut feeds each row
 * with a fixed address and compares the cut list, the failure flag and the text the user reads.
 * The rows fix, per portal, which raw shape counts as readable, when an engine error passes
 * through unchanged and when a text naming the address replaces it.
 */
#include "import/ReportCutter.h"

#include <QtTest>

// Lets QTest::addColumn and QFETCH carry ReportKind values.
Q_DECLARE_METATYPE(ReportKind)

namespace {
// Used only as text: the failure messages expect it appended verbatim, so the expected texts below
// are built from this same constant.
const QString address = "https://kaderblick.invalid/pdfparser/parseH4A.php?id=77&h=ab";
}

// Cutting a report's rule-engine result per portal and kind: what the analysis gets, when the report cannot be read
// and which text the user reads.
class TestReportCutter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cut_data();
    void cut();
};

void TestReportCutter::cut_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<ReportKind>("kind");
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("engineError"); // the rule engine's failure, empty when it gave its text
    QTest::addColumn<QStringList>("elements");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("error");

    // The teams and result failures name the address and the engine text does not; the rows below
    // show which of them the user ends up reading.
    const QString teamsFailure = "Hoppla: Fehler beim Parsen von " + address;
    const QString resultFailure = "Hoppla: Fehler beim Parsen des Ergebnisses bei " + address;
    const QString engine = "FEHLER: Leeres Ergebnis. Konnte Suchbereich nicht eingrenzen!";

    // Teams
    QTest::newRow("SIS teams: two blocks, home first")
        << Portal::Sis << ReportKind::SpielTeams << "Mannschaft: HSG Nord\n---\nMannschaft: TV Süd\n---\n"
        << "" << QStringList{"HSG Nord", "TV Süd"} << false << "";
    // SIS teams need two 'Mannschaft: ' blocks, each closed by '---'. A single unclosed line is
    // still returned, but the cut counts as failed.
    QTest::newRow("SIS teams: one line without separator")
        << Portal::Sis << ReportKind::SpielTeams << "Mannschaft: HSG Nord\n"
        << "" << QStringList{"HSG Nord"} << true << teamsFailure;
    // One closed block gives the home team and an empty guest, and the empty guest makes the cut
    // fail.
    QTest::newRow("SIS teams: only one team found")
        << Portal::Sis << ReportKind::SpielTeams << "Mannschaft: HSG Nord\n---\n"
        << "" << QStringList{"HSG Nord", ""} << true << teamsFailure;
    // When nothing is cut, a non-empty engine error is the text the user reads. Without one, the
    // teams failure naming the address takes its place.
    QTest::newRow("SIS teams: empty after engine error keeps its text")
        << Portal::Sis << ReportKind::SpielTeams << "" << engine << QStringList{} << true << engine;
    QTest::newRow("SIS teams: nothing found, no engine error names the address")
        << Portal::Sis << ReportKind::SpielTeams << ""
        << "" << QStringList{} << true << teamsFailure;
    // H4A splits the text on newlines and strips only the two leading 'MannschaftHeim: ' and
    // 'MannschaftGast: ' prefixes. So 'TV Süd: 2' keeps its later colon, and both '---' and the
    // empty string after the last newline stay in the list.
    QTest::newRow("H4A teams: both lines and separator")
        << Portal::H4a << ReportKind::SpielTeams << "MannschaftHeim: HSG Nord\nMannschaftGast: TV Süd: 2\n---\n"
        << "" << QStringList{"HSG Nord", "TV Süd: 2", "---", ""} << false << "";
    // Without the home line no prefix is stripped, the lines come back unchanged and the cut
    // fails.
    QTest::newRow("H4A teams: home line missing")
        << Portal::H4a << ReportKind::SpielTeams << "MannschaftGast: TV Süd\n---\n"
        << "" << QStringList{"MannschaftGast: TV Süd", "---", ""} << true << teamsFailure;
    QTest::newRow("nuLiga teams: one line") << Portal::Nuliga << ReportKind::SpielTeams << "MannschaftHeim: A"
                                            << "" << QStringList{"MannschaftHeim: A"} << true << teamsFailure;
    QTest::newRow("nuLiga teams: empty, engine error")
        << Portal::Nuliga << ReportKind::SpielTeams << "" << engine << QStringList{} << true << engine;
    // Same empty text as the row above, but with no engine error the address text is shown
    // instead.
    QTest::newRow("nuLiga teams: empty, converter error page") << Portal::Nuliga << ReportKind::SpielTeams << ""
                                                               << "" << QStringList{} << true << teamsFailure;

    // Result
    const QString result = "Ergebnis: 25:22\nDatum: 14.10.2018\nHalbzeit: 12:10\n---\n";
    // Every portal reads the result alike: three lines before '---' succeed, two fail, and the
    // elements are the plain newline split.
    for (Portal portal : {Portal::Sis, Portal::H4a, Portal::Nuliga}) {
        // addRow builds the row name from idOf, giving each portal a distinct name.
        QTest::addRow("portal %lld result: three lines", idOf(portal))
            << portal << ReportKind::SpielErgebnis << result << ""
            << QStringList{"Ergebnis: 25:22", "Datum: 14.10.2018", "Halbzeit: 12:10", "---", ""} << false << "";
        QTest::addRow("portal %lld result: two lines", idOf(portal))
            << portal << ReportKind::SpielErgebnis << "Ergebnis: 25:22\nDatum: 14.10.2018\n---\n"
            << "" << QStringList{"Ergebnis: 25:22", "Datum: 14.10.2018", "---", ""} << true << resultFailure;
        // Unlike teams and persons, the result kind replaces the engine's own error with the
        // address text. It returns one empty element.
        QTest::addRow("portal %lld result: engine failed", idOf(portal))
            << portal << ReportKind::SpielErgebnis << "" << engine << QStringList{""} << true << resultFailure;
    }

    // Persons
    QTest::newRow("SIS persons: heading and two rows")
        << Portal::Sis << ReportKind::SpielerHeim
        << "Spieler: <td>Nr.</td>\n<td>Name</td>\n---\nSpieler: <td>7</td>\n<td>Alpha, Anna</td>\n---\n"
           "Spieler: <td>A</td>\n<td>Trainer, Tom</td>\n---\n"
        << "" << QStringList{"\n7\nAlpha, Anna\n", "\nA\nTrainer, Tom\n"} << false << "";
    QTest::newRow("SIS persons: empty after engine error keeps its text")
        << Portal::Sis << ReportKind::SpielerGast << "" << engine << QStringList{} << true << engine;
    // H4A keeps only the first block and puts '0 ' in front of its text: 'Spieler: 7 Anna Alpha 5
    // 3/2' becomes '0 7 Anna Alpha 5 3/2'. The 'Gesamt' block after it is dropped.
    QTest::newRow("H4A persons: two blocks give the first")
        << Portal::H4a << ReportKind::SpielerGast << "Spieler: 7 Anna Alpha 5 3/2\n---\nSpieler: Gesamt 20\n---\n"
        << "" << QStringList{"0 7 Anna Alpha 5 3/2"} << false << "";
    // A single block without a closing '---' yields nothing, yet this is not a failure.
    QTest::newRow("H4A persons: one block too short") << Portal::H4a << ReportKind::SpielerHeim << "Spieler: 7 Anna\n"
                                                      << "" << QStringList{} << false << "";
    // Only the leading 'SpielerGast: ' is removed; the 'SpielerHeim: ' further inside the text
    // stays.
    QTest::newRow("nuLiga guest: only its own prefix goes")
        << Portal::Nuliga << ReportKind::SpielerGast << "SpielerGast: 7Alpha--5SpielerHeim: x\n---\n"
        << "" << QStringList{"7Alpha--5SpielerHeim: x"} << false << "";
    // nuLiga joins the lines of a block: '7Al' and 'pha--5' become '7Alpha--5'.
    QTest::newRow("nuLiga home") << Portal::Nuliga << ReportKind::SpielerHeim << "SpielerHeim: 7Al\npha--5\n---\n"
                                 << "" << QStringList{"7Alpha--5"} << false << "";
    QTest::newRow("nuLiga persons: empty after engine error keeps its text")
        << Portal::Nuliga << ReportKind::SpielerHeim << "" << engine << QStringList{} << true << engine;

    // Unknown portal: none stored, or a number no portal has
    QTest::newRow("portal 0 teams") << portalOf(0) << ReportKind::SpielTeams << ""
                                    << "" << QStringList{} << false << "";
    QTest::newRow("portal 4 result") << portalOf(4) << ReportKind::SpielErgebnis << result << "" << QStringList{}
                                     << false << "";
}

void TestReportCutter::cut()
{
    QFETCH(Portal, portal);
    QFETCH(ReportKind, kind);
    QFETCH(QString, raw);
    QFETCH(QString, engineError);
    QFETCH(QStringList, elements);
    QFETCH(bool, failed);
    QFETCH(QString, error);

    // The raw text and the engine error go in as one braced pair; the address only enters the
    // failure texts.
    const Result<QStringList> cut = ReportCutter::cut(portal, kind, {raw, engineError}, address);
    QCOMPARE(cut.value, elements);
    QCOMPARE(!cut.ok(), failed);
    QCOMPARE(cut.error, error);
}

QTEST_GUILESS_MAIN(TestReportCutter)
#include "tst_reportcutter.moc"
