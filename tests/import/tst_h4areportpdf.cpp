/*
 * Checks the program's own reader of the portal's report PDFs against values a person wrote into a
 * README beside the sample files. readme() turns each "## report-" section into an Expected, keyed
 * by the file name that h4aReportFile opens; gameFacts and persons compare H4aReportPdf::read with
 * it. asRecords wraps a read report in a ReportPage and takes it through ReportReader as the
 * analysis does: teams, result, the persons of each side and one formatted person. notReadable
 * feeds bytes that must all give the one failure text. nameColumnNeverEndsList draws a small
 * report with Qt's PDF writer to check that a lone line in the name column neither ends the home
 * list nor becomes a person.
 */
#include "core/Database.h"
#include "import/H4aReportPdf.h"
#include "import/PageReader.h"
#include "import/ReportReader.h"
#include "import/ReportSource.h"
#include "support/H4aReportFiles.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Handed to Read and ReadSide as the report's address; the report itself always comes in as a
// ReportPage built from the PDF.
const QString address = "http://spo.handball4all.de/misc/sboPublicReports.php?sGID=1";

// The values the README beside the PDFs gives for one report: read off the PDFs by a person, not by this program.
struct Expected
{
    QString game, date, time, result, halfTime, home, guest;
    // Empty cells stand for the README's "-", and every cell but the name has its blanks removed,
    // as readme() builds them.
    QStringList homePersons, guestPersons; // "Nr|Name|goals|7m|warnings|suspensions|disqualifications"
};

// A "## report-" heading opens a section, and any other "## " heading closes it. Inside a section,
// the game line fills the facts, and a "Home: " or "Guest: " line chooses the list that the table
// rows after it go to.
QMap<QString, Expected> readme()
{
    QFile file(h4aReportFolder() + "README.md");
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing README");
    QMap<QString, Expected> out;
    QString current;
    QStringList* persons = nullptr;
    // For example "Game 4711 on 07.09.24 19:30, x. Home - guest: A - B. Final 20:10, half-time
    // 10:5." gives game 4711, date 07.09.2024, time 19:30, teams A and B, result 20:10 and
    // half-time 10:5.
    static const QRegularExpression game(
        R"(^Game (\d+) on (\d\d)\.(\d\d)\.(\d\d) (\d\d:\d\d), .*Home - guest: (.+) - (.+)\. Final (\d+:\d+), half-time (\d+:\d+)\.)");
    for (const QString& raw : QString::fromUtf8(file.readAll()).split('\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith("## report-")) {
            // Dropping "## " leaves the heading's text, which must be the PDF's file name, since
            // the tests open the file by this key.
            current = line.mid(3);
            persons = nullptr;
        } else if (current.isEmpty()) {
            continue;
        } else if (const QRegularExpressionMatch m = game.match(line); m.hasMatch()) {
            Expected& e = out[current];
            e.game = m.captured(1);
            // The two-digit year becomes 20yy, so the date reads dd.MM.yyyy like the reader's.
            e.date = m.captured(2) + '.' + m.captured(3) + ".20" + m.captured(4);
            e.time = m.captured(5);
            e.home = m.captured(6);
            e.guest = m.captured(7);
            e.result = m.captured(8);
            e.halfTime = m.captured(9);
        } else if (line.startsWith("Home: ")) {
            persons = &out[current].homePersons;
        } else if (line.startsWith("Guest: ")) {
            persons = &out[current].guestPersons;
        } else if (persons && line.startsWith('|') && !line.startsWith("| Nr") && !line.startsWith("|---")) {
            // Drops the leading and trailing '|', so "| 7 | Anna Alpha | 3 | - |" gives the cells
            // "7", "AnnaAlpha", "3" and "", the name being restored below.
            QStringList cells = line.mid(1, line.size() - 2).split('|');
            for (QString& c : cells) {
                c = c.trimmed();
                if (c == "-")
                    c.clear();
                c.remove(' ');
            }
            // Splitting the whole line puts an empty piece before the first '|', so index 2 is the
            // name cell with its inner blanks kept.
            cells[1] = line.split('|').at(2).trimmed(); // the name keeps its blanks
            persons->append(cells.join('|'));
        } else if (line.startsWith("## ")) {
            current.clear();
        }
    }
    return out;
}

// Builds the same seven-cell strings as the README rows, with the lists of warnings, suspensions
// and disqualifications joined by commas.
QStringList personsOf(const H4aReport::Side& side)
{
    QStringList out;
    for (const H4aReport::Person& p : side.persons) {
        if (p.name.isEmpty())
            continue; // a letter with no name is no person; the README leaves them out
        out.append(QStringList{p.jersey, p.name, QString::number(p.goals), p.sevenMetres, p.warnings.join(','),
                               p.suspensions.join(','), p.disqualifications.join(',')}
                       .join('|'));
    }
    return out;
}

// A team of the portal, so that ReportReader reads the portal's reports; the Database passed with
// it in asRecords is never opened.
MannschaftPtr h4aTeam()
{
    auto team = std::make_shared<MannschaftObj>();
    team->idSportsystem = idOf(Portal::H4a);
    team->Saison = "2023/2024";
    return team;
}

// A PDF of `pages` pages with one line of text each, drawn by Qt.
QByteArray drawnPdf(int pages, const QString& text)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The painter and writer live in this block: the painter ends when the block closes, which
        // completes the PDF in `bytes` before it is returned.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        painter.setFont(QFont("Helvetica", 10));
        for (int p = 0; p < pages; ++p) {
            if (p > 0)
                writer.newPage();
            // The same line at the same spot on every page, so only the page count differs between
            // the two rows that use this.
            painter.drawText(200, 400, text);
        }
    }
    return bytes;
}

// A report of two short lists drawn where the portal puts its words (points from the top of an A4 page). Under the
// home list's second row `nameLine` stands alone in the name column, as the second line of a name written over two.
QByteArray listsPdf(const QString& nameLine)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Zero margins and 72 dpi make one device unit one point from the page's top-left corner,
        // so the coordinates below are the positions the portal uses.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(72);
        QPainter painter(&writer);
        QFont font("Helvetica");
        font.setPixelSize(9);
        painter.setFont(font);
        // `top` is where a word's box starts; the baseline lies 0.718 of the size below.
        const auto text = [&](double x, double top, const QString& words) {
            // With a size of 9 the baseline lies 6.462 below `top`; for example, the word at
            // 133.07 is drawn on 139.532.
            painter.drawText(QPointF(x, top + 0.718 * 9), words);
        };
        text(89.88, 133.07, "Spiel/Datum");
        text(144.57, 133.07, "4711 , am 07.09.24 um 19:30h");
        text(100.87, 168.17, "Endstand");
        text(144.57, 168.17, "20:10 (10:5) , Sieger TSV Heimstadt");
        const auto list = [&](double top, const QString& label, const QStringList& rows) {
            text(59.53, top, label);
            // The three rows of column heads, 11.7, 17.55 and 23.4 below the side's label.
            const double h = top + 11.7, m = top + 17.55, b = top + 23.4;
            text(289.80, h, "Tore");
            text(322.73, h, "7m/");
            text(385.01, h, "Hinausstellungen");
            text(60.62, m, "Nr.");
            text(79.37, m, "Name");
            text(206.59, m, "Jahrgang");
            text(349.92, m, "Verw.");
            text(465.97, m, "Disq.");
            text(288.80, b, "(ges)");
            text(320.98, b, "Tore");
            text(387.43, b, "1.");
            text(415.77, b, "2.");
            text(444.12, b, "3.");
            // A little further down than the portal's 35.55: the drawing font's boxes are taller than Helvetica's.
            double row = top + 38;
            for (const QString& r : rows) {
                // "|" + nameLine splits into two cells, so that row draws neither a jersey nor
                // goals: only the lone name line.
                const QStringList cells = r.split('|'); // jersey, name, goals
                if (!cells.at(0).isEmpty())
                    text(63.5, row, cells.at(0));
                text(79.37, row, cells.at(1));
                if (cells.size() > 2)
                    text(296.0, row, cells.at(2));
                row += 12.6;
            }
            // The top of the row after the last one, where the next list can start.
            return row;
        };
        const double end =
            list(250.0, "Heim: TSV Heimstadt", {"7|Anna Alpha|3", "9|Bea Beta|2", "|" + nameLine, "11|Dora Delta|1"});
        list(end + 30, "Gast: TSV Gaststadt", {"5|Emil Eck|4"});
    }
    return bytes;
}

} // namespace

// The report PDFs of Handball4All read by the program itself: two real reports person by person against the values
// a person read off them, the report taken into person records, and what is no report.
class TestH4aReportPdf : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void gameFacts_data();
    void gameFacts();
    void persons_data();
    void persons();
    void asRecords_data();
    void asRecords();
    void notReadable_data();
    void notReadable();
    void nameColumnNeverEndsList_data();
    void nameColumnNeverEndsList();
};

void TestH4aReportPdf::gameFacts_data()
{
    QTest::addColumn<QString>("file");
    const QMap<QString, Expected> all = readme();
    // The README must describe exactly two reports, so a section whose heading the parser misses
    // fails here instead of losing rows unnoticed.
    QCOMPARE(all.size(), 2);
    for (const QString& file : all.keys())
        QTest::newRow(qPrintable(file)) << file;
}

void TestH4aReportPdf::gameFacts()
{
    QFETCH(QString, file);
    // For a key it does not hold, value() gives an empty Expected.
    const Expected e = readme().value(file);
    const Result<H4aReport> read = H4aReportPdf::read(h4aReportFile(file));
    QCOMPARE(read.error, QString());
    QCOMPARE(read.value.game, e.game);
    QCOMPARE(read.value.date, e.date);
    QCOMPARE(read.value.time, e.time);
    QCOMPARE(read.value.result, e.result);
    QCOMPARE(read.value.halfTime, e.halfTime);
    QCOMPARE(read.value.home.team, e.home);
    QCOMPARE(read.value.guest.team, e.guest);
}

void TestH4aReportPdf::persons_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("home");
    for (const QString& file : readme().keys()) {
        QTest::newRow(qPrintable(file + ", home")) << file << true;
        QTest::newRow(qPrintable(file + ", guest")) << file << false;
    }
}

void TestH4aReportPdf::persons()
{
    QFETCH(QString, file);
    QFETCH(bool, home);
    const Expected e = readme().value(file);
    const Result<H4aReport> read = H4aReportPdf::read(h4aReportFile(file));
    QCOMPARE(read.error, QString());
    const QStringList expected = home ? e.homePersons : e.guestPersons;
    // Keeps a README table that the parser cut short from passing against a reader that read just
    // as little.
    QVERIFY(expected.size() >= 14);
    QCOMPARE(personsOf(home ? read.value.home : read.value.guest), expected);
}

void TestH4aReportPdf::asRecords_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("teams");
    QTest::addColumn<QStringList>("result");
    QTest::addColumn<QString>("person");     // one person as the analysis reads it: name, jersey, field goals, 7m
    QTest::addColumn<qint64>("homePersons"); // persons of each side, officials with no name left out
    QTest::addColumn<qint64>("guestPersons");

    const QString bhv = "report-bhv-mvl-210312-2019-01.pdf";
    const QString barnt = "report-barnt-mbzl-221412-2023-10.pdf";
    const QStringList bhvTeams{"TSV Germania Malsch", "SV Langensteinbach"};
    const QStringList bhvResult{"24:22", "26.01.2019", "10:7"};
    const QStringList barntTeams{"TSV Rot-Malsch 4", "TB Neckarsteinach 2"};
    const QStringList barntResult{"39:25", "29.10.2023", "16:10"};
    // The person column follows asRecords' format: role prefix and name, jersey, goals,
    // m7Gesamt/m7Verwandelt, Verwarnung/ZweiMinuten/Disqualifikation, then Strafen.
    QTest::newRow("7-metre goals apart") << bhv << bhvTeams << bhvResult << "S|Christian Breitenstein 29 4 5/5 0/0/0 0"
                                         << qint64(18) << qint64(13 + 2);
    QTest::newRow("penalty kinds apart") << bhv << bhvTeams << bhvResult << "S|Marius Jörres 25 8 0/0 1/2/0 3"
                                         << qint64(18) << qint64(15);
    QTest::newRow("official of the guest after the gap")
        << bhv << bhvTeams << bhvResult << "O|Roni Mesic C 0 0/0 0/0/0 0" << qint64(18) << qint64(15);
    QTest::newRow("number change taken out of the name")
        << barnt << barntTeams << barntResult << "S|Tobias Emmerich 13 1 0/0 1/0/0 1" << qint64(15) << qint64(14);
    QTest::newRow("placeholder official gets his letter")
        << barnt << barntTeams << barntResult << "O|N.N. N.N. (A) A 0 0/0 0/0/0 0" << qint64(15) << qint64(14);
    QTest::newRow("7-metre throws missed")
        << barnt << barntTeams << barntResult << "S|Michael Glaser 33 6 2/0 0/0/0 0" << qint64(15) << qint64(14);
}

// The report read as the analysis reads it: its values and persons go into the game and the person records as they
// are.
void TestH4aReportPdf::asRecords()
{
    QFETCH(QString, file);
    QFETCH(QStringList, teams);
    QFETCH(QStringList, result);
    QFETCH(QString, person);
    QFETCH(qint64, homePersons);
    QFETCH(qint64, guestPersons);

    Result<H4aReport> pdf = H4aReportPdf::read(h4aReportFile(file));
    QCOMPARE(pdf.error, QString());
    Result<ReportPage> report;
    // The report the way a fetch hands over a read PDF: the typed report is set, and the page
    // stays empty.
    report.value.report = std::move(pdf.value);
    Database db;
    const ReportReader reader(db, h4aTeam());
    const Result<QStringList> teamsRead = reader.Read(ReportKind::SpielTeams, report, address);
    QCOMPARE(teamsRead.value, teams);
    const Result<QStringList> resultRead = reader.Read(ReportKind::SpielErgebnis, report, address);
    QCOMPARE(resultRead.value, result);
    // Checked after the values, so a failing row first shows which values came out wrong.
    QCOMPARE(teamsRead.error, QString());
    QCOMPARE(resultRead.error, QString());

    QStringList read;
    QString errors;
    // Reads one side, appends each of its persons in the person column's format, adds any error
    // text to `errors` and returns the number of persons read.
    const auto side = [&](ReportKind kind) {
        const Result<ReadPersons> persons = reader.ReadSide(kind, report, address);
        errors += persons.error;
        for (const ReadPerson& person : persons.value.persons) {
            const SpielerPtr p = person.person;
            read.append(QStringLiteral("%1 %2 %3 %4/%5 %6/%7/%8 %9")
                            .arg(p->Name, p->Trikot)
                            .arg(p->Tore)
                            .arg(p->m7Gesamt)
                            .arg(p->m7Verwandelt)
                            .arg(p->Verwarnung)
                            .arg(p->ZweiMinuten)
                            .arg(p->Disqualifikation)
                            .arg(p->Strafen));
        }
        return persons.value.persons.size();
    };
    QCOMPARE(side(ReportKind::SpielerHeim), homePersons);
    QCOMPARE(side(ReportKind::SpielerGast), guestPersons);
    QCOMPARE(errors, QString());
    // On failure, prints every person read, one to a line.
    QVERIFY2(read.contains(person), qPrintable(read.join('\n')));
    QVERIFY(teamsRead.ok());
    QVERIFY(resultRead.ok());
}

void TestH4aReportPdf::notReadable_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray real = h4aReportFile("report-bhv-mvl-210312-2019-01.pdf");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("an HTML page") << QByteArray("<!DOCTYPE html><html><body>Wartung</body></html>");
    // Half of a real report: its structure is cut off partway.
    QTest::newRow("cut off halfway") << real.left(real.size() / 2);
    QByteArray large = real;
    // The same report that reads in gameFacts, with 5 MiB of blanks appended: only its size
    // differs, and the row expects it to fail.
    large.append(QByteArray(5 * 1024 * 1024, ' '));
    QTest::newRow("over 5 MB") << large;
    // A well-formed PDF with text, but none of a report's layout.
    QTest::newRow("a text PDF that is no report") << drawnPdf(2, "Heim: Niemand");
    QTest::newRow("over 20 pages") << drawnPdf(21, "Mannschaftslisten");
    // A PDF locked with a password: the standard security handler with an owner and user key of its own.
    QByteArray locked = real;
    // The entries go just after the "<<" that opens the last trailer's dictionary, so the objects
    // stay as they are while the file declares itself encrypted.
    const qsizetype trailer = locked.lastIndexOf("trailer");
    QVERIFY(trailer > 0);
    locked.insert(locked.indexOf("<<", trailer) + 2,
                  "/Encrypt << /Filter /Standard /V 1 /R 2 /P -44 "
                  "/O <0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef> "
                  "/U <fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210> >> "
                  "/ID [<00112233445566778899aabbccddeeff> <00112233445566778899aabbccddeeff>] ");
    QTest::newRow("encrypted") << locked;
}

void TestH4aReportPdf::notReadable()
{
    QFETCH(QByteArray, bytes);
    const Result<H4aReport> read = H4aReportPdf::read(bytes);
    // Every unreadable input gives this one text, the one the fuzzers compare with
    // H4aReportPdf::unreadable(), and no persons.
    QCOMPARE(read.error, QString("Der Spielbericht (PDF) ist nicht lesbar."));
    QCOMPARE(read.value.home.persons.size(), 0);
}

void TestH4aReportPdf::nameColumnNeverEndsList_data()
{
    QTest::addColumn<QString>("nameLine");
    QTest::newRow("a name's second line") << "Beta-Berger";
    // The mark that starts the guest list, but in the name column: part of a name, not the guest list's label.
    QTest::newRow("a name's second line starting with Gast:") << "Gast: Cilli";
    QTest::newRow("a name's second line starting with Heim:") << "Heim: Cilli";
}

void TestH4aReportPdf::nameColumnNeverEndsList()
{
    QFETCH(QString, nameLine);
    // Every row draws the same report; only the lone line under the home list's second row
    // differs.
    const Result<H4aReport> read = H4aReportPdf::read(listsPdf(nameLine));
    QCOMPARE(read.error, QString());
    QCOMPARE(read.value.home.team, QString("TSV Heimstadt"));
    QCOMPARE(read.value.guest.team, QString("TSV Gaststadt"));
    QStringList home;
    for (const H4aReport::Person& p : read.value.home.persons)
        home.append(p.jersey + '|' + p.name + '|' + QString::number(p.goals));
    // The lone line is neither a person of its own nor added to the name above it, and the row
    // after it still belongs to the home side.
    QCOMPARE(home, (QStringList{"7|Anna Alpha|3", "9|Bea Beta|2", "11|Dora Delta|1"}));
    QCOMPARE(read.value.guest.persons.size(), 1);
    // The guest list starts at its own label, so it holds only its one row.
    QCOMPARE(read.value.guest.persons.at(0).name, QString("Emil Eck"));
}

QTEST_MAIN(TestH4aReportPdf)
#include "tst_h4areportpdf.moc"
