#include "core/Database.h"
#include "core/Pictures.h"
#include "support/AnalysedTeamWindow.h"
#include "support/PortalSim.h"
#include "support/Screenshot.h"
#include "support/SeasonRows.h"
#include "support/WindowManager.h"
#include "ui/ListRows.h"
#include "ui/heatmap/HeatMapPlayers.h"
#include "ui/heatmap/dlgHeatMap.h"
#include "ui/heatmap/dlgHeatMapSpieler.h"
#include "ui/player/dlgSpieler.h"
#include "ui/teamwindow/TeamResults.h"
#include "ui/teamwindow/wStart.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>

namespace {

QStringList entries(const HeatMapTable& table)
{
    QStringList lines;
    for (qsizetype i = 0; i < table.size(); ++i)
        lines.append(table.keys().at(i) + u'=' + QString::number(table.valueAt(i)));
    return lines;
}

QStringList areas(const QList<QXRect>& rects)
{
    QStringList lines;
    for (const QXRect& r : rects)
        lines.append(
            QStringLiteral("%1 %2,%3 %4x%5").arg(r.Position).arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height()));
    return lines;
}

HeatMapTable table(const QList<std::pair<QString, qint64>>& values)
{
    HeatMapTable t;
    for (const auto& [key, value] : values)
        t.insert(key, value);
    return t;
}

QWidget* canvasOf(dlgHeatMap* heat)
{
    return heat->findChild<QWidget*>("cnvHeatMap");
}

// Paints the map as the screen would and returns what it showed.
QImage paintMap(dlgHeatMap* heat)
{
    return canvasOf(heat)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The two lines of the players sheet's row `row`, and its player's id, as its model gives them.
QStringList sheetLines(dlgHeatMapSpieler* sheet, int row)
{
    return sheet->lbSpieler()->model()->index(row, HeatMapPlayers::Spieler).data().toString().split('\n');
}

qint64 sheetTag(dlgHeatMapSpieler* sheet, int row)
{
    return ListRows::rowTag(sheet->lbSpieler(), row);
}

// The main positions of the fixture's two players ("" for none), stored as the player window stores them: into the
// file and their season records, which the heat map shows.
bool setMainPositions(wStart* window, const QString& mueller, const QString& schaefer)
{
    TeamResults& results = window->results();
    const SpielerPtr first = SeasonRows::recordNamed(results, "Jonas Müller");
    const SpielerPtr second = SeasonRows::recordNamed(results, "Lukas Schäfer");
    return first && second && results.storeMainPosition(first->id, mueller).ok() &&
           results.storeMainPosition(second->id, schaefer).ok();
}

void clickMap(dlgHeatMap* heat, const QPoint& at)
{
    QTest::mouseClick(canvasOf(heat), Qt::LeftButton, {}, at);
}

void closeSheets()
{
    if (dlgHeatMapSpieler::exists())
        dlgHeatMapSpieler::instance(*dlgHeatMap::current())->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Any pixel in `area` that is nearly black: text was written there.
bool hasText(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 60)
                return true;
        }
    }
    return false;
}

} // namespace

class TestHeatMap : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensWithAllGames();
    void sizes_data();
    void sizes();
    void coloursOverTheFloor();
    void textLines();
    void hitsAndMisses();
    void gameSelection();
    void playersSheet();
    void mainPositionEditedWhileOpen();
    void playerChosenStandsInFront();
    void demoTeamScreenshot();
};

void TestHeatMap::opensWithAllGames()
{
    AnalysedTeamWindow f;
    wStart* window = f.window;
    QVERIFY(window);
    QVERIFY(setMainPositions(window, "RL", "RA"));
    dlgHeatMap* heat = f.openHeatMap();
    QVERIFY(heat);
    QCOMPARE(heat->windowTitle(), QString("Heat-Map der Tore"));
    QCOMPARE(heat->centralWidget()->size(), QSize(500, 386));
    QCOMPARE(heat->parentWidget(), window);
    QCOMPARE(heat->windowModality(), Qt::WindowModal);
    QCOMPARE(heat->findChild<QComboBox*>("popSpiele")->currentText(), QString("Alle Spiele"));
    QVERIFY(!heat->findChild<QLineEdit*>("txtEingrenzung")->isVisible());
    QVERIFY(!heat->findChild<QPushButton*>("pbAction")->isVisible());
    // Over the three games: Müller 18 field goals, Schäfer 9, 7-metre throws 4 taken and 3 scored.
    QCOMPARE(entries(heat->t()), (QStringList{"RA=3", "RL=6", "m7Gesamt=1", "m7Verwandelt=1"}));
    paintMap(heat);
    QCOMPARE(heat->findChild<QLabel*>("lblHeadline")->text(), QString("Ø Tore pro Spiel: TSV Musterstadt"));
    // 3 and 6: step 2, so 3 is middle-sized and 6 (above 4) large.
    QCOMPARE(areas(heat->imgRect()), (QStringList{"RA 430,20 60x60", "RL 50,160 80x80"}));

    // A second opening is a new window with a new computation.
    heat->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dlgHeatMap::exists());
    QVERIFY(setMainPositions(window, "RL", "RL"));
    heat = f.openHeatMap();
    QCOMPARE(entries(heat->t()), (QStringList{"RL=9", "m7Gesamt=1", "m7Verwandelt=1"}));
    QCOMPARE(dlgHeatMap::instance(*window, window->results(), *f.db), heat);
}

void TestHeatMap::sizes_data()
{
    using Values = QList<std::pair<QString, qint64>>;
    QTest::addColumn<Values>("values");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("worked example: min 1, max 5, step 2")
        << Values{{"KR", 1}, {"RL", 2}, {"LA", 3}, {"RM", 5}}
        << QStringList{"KR 235,125 40x40", "RL 60,170 60x60", "LA 20,20 60x60", "RM 210,220 80x80"};
    QTest::newRow("4, 5, 6: none small") << Values{{"LA", 4}, {"RA", 5}, {"RR", 6}}
                                         << QStringList{"LA 20,20 60x60", "RA 430,20 60x60", "RR 360,160 80x80"};
    QTest::newRow("one value is middle") << Values{{"RM", 7}} << QStringList{"RM 220,230 60x60"};
    QTest::newRow("1 and 2: middle and large")
        << Values{{"LA", 1}, {"RA", 2}} << QStringList{"LA 20,20 60x60", "RA 420,10 80x80"};
    QTest::newRow("equal values are middle") << Values{{"LA", 2}, {"RA", 2}, {"KM", 2}}
                                             << QStringList{"LA 20,20 60x60", "RA 430,20 60x60", "KM 230,120 60x60"};
    QTest::newRow("order of keys does not size")
        << Values{{"RM", 5}, {"LA", 3}, {"RL", 2}, {"KR", 1}}
        << QStringList{"RM 210,220 80x80", "LA 20,20 60x60", "RL 60,170 60x60", "KR 235,125 40x40"};
    QTest::newRow("codes in any case, goalkeeper above the canvas")
        << Values{{"tor", 4}, {"kl", 1}} << QStringList{"tor 130,-20 80x80", "kl 140,110 40x40"};
    // XY is not placed but widens the range (2 to 8, step 3), so RA is small.
    QTest::newRow("zero, unknown code and special keys are not drawn")
        << Values{{"Unbekannt", 9}, {"LA", 0}, {"XY", 8}, {"RA", 2}, {"m7Gesamt", 3}, {"m7Verwandelt", 2}}
        << QStringList{"RA 440,30 40x40", "Unbekannt 180,38 140x24"};
    QTest::newRow("empty map") << Values{} << QStringList{};
}

void TestHeatMap::sizes()
{
    using Values = QList<std::pair<QString, qint64>>;
    QFETCH(Values, values);
    QFETCH(QStringList, expected);

    AnalysedTeamWindow f;
    wStart* window = f.window;
    QVERIFY(window);
    dlgHeatMap* heat = f.openHeatMap();
    QVERIFY(heat);
    heat->setT(table(values));
    paintMap(heat);
    QCOMPARE(areas(heat->imgRect()), expected);
    for (const QXRect& area : heat->imgRect()) {
        if (area.Position != "Unbekannt")
            QCOMPARE(area.Tore, heat->t().value(area.Position));
    }
}

void TestHeatMap::coloursOverTheFloor()
{
    AnalysedTeamWindow f;
    wStart* window = f.window;
    QVERIFY(window);
    dlgHeatMap* heat = f.openHeatMap();
    QVERIFY(heat);
    // 1 small, 3 middle, 5 large.
    heat->setT(table({{"LA", 1}, {"RR", 3}, {"RL", 5}}));
    const QImage shown = paintMap(heat);
    saveScreenshot(canvasOf(heat), "heatmap-sizes");
    const QImage court = Pictures::torraum_simple().convertToFormat(QImage::Format_RGB32);
    const QColor floor(0xde, 0xb8, 0x87);
    const QColor lime(0x32, 0xcd, 0x32);
    struct Sample
    {
        QPoint at;
        int transparency;
    };
    // Inside each circle, above the value written on it.
    const QList<Sample> samples = {{{50, 35}, 70}, {{400, 175}, 60}, {{90, 165}, 40}};
    for (const Sample& sample : samples) {
        QCOMPARE(QColor(court.pixel(sample.at)), floor);
        const double a = qRound(255 * (100 - sample.transparency) / 100.0) / 255.0;
        const QColor got(shown.pixel(sample.at));
        const auto near = [](int value, double expected) { return qAbs(value - expected) <= 2.0; };
        QVERIFY2(near(got.red(), lime.red() * a + floor.red() * (1 - a)) &&
                     near(got.green(), lime.green() * a + floor.green() * (1 - a)) &&
                     near(got.blue(), lime.blue() * a + floor.blue() * (1 - a)),
                 qPrintable(QStringLiteral("%1 at %2,%3").arg(got.name()).arg(sample.at.x()).arg(sample.at.y())));
    }
    // Outside the small circle's square but inside its box: the floor.
    QCOMPARE(QColor(shown.pixel(QPoint(14, 14))), QColor(court.pixel(QPoint(14, 14))));

    // The picture of a circle: transparent corners, the size's transparency in the middle.
    const QImage circle = dlgHeatMap::MakePicture(60, true);
    QCOMPARE(circle.size(), QSize(80, 80));
    QCOMPARE(qAlpha(circle.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(circle.pixel(40, 40)), qRound(255 * 0.4));
    QCOMPARE(qAlpha(dlgHeatMap::MakePicture(50, true).pixel(40, 40)), 255);
}

void TestHeatMap::textLines()
{
    QCOMPARE(dlgHeatMap::Text7m(table({{"m7Gesamt", 3}, {"m7Verwandelt", 2}})), QString("7m-Tore: 3/2"));
    QCOMPARE(dlgHeatMap::Text7m(table({{"m7Verwandelt", 2}, {"M7GESAMT", 3}})), QString("7m-Tore: 3/2"));
    QCOMPARE(dlgHeatMap::Text7m(table({{"m7Gesamt", 3}})), QString("7m-Tore: 3/"));
    QCOMPARE(dlgHeatMap::Text7m(table({{"m7Verwandelt", 2}})), QString("7m-Tore: 2"));
    QCOMPARE(dlgHeatMap::Text7m(HeatMapTable()), QString("7m-Tore: "));

    AnalysedTeamWindow f;
    wStart* window = f.window;
    QVERIFY(window);
    dlgHeatMap* heat = f.openHeatMap();
    QVERIFY(heat);
    const QRect sevenLine(200, 3, 120, 19);
    const QRect unknownLine(180, 33, 140, 19);
    heat->setT(table({{"Unbekannt", 3}, {"m7Gesamt", 3}, {"m7Verwandelt", 2}}));
    QImage shown = paintMap(heat);
    QVERIFY(hasText(shown, sevenLine));
    QVERIFY(hasText(shown, unknownLine));
    heat->setT(table({{"Unbekannt", 0}, {"m7Gesamt", 3}, {"m7Verwandelt", 2}}));
    shown = paintMap(heat);
    QVERIFY(!hasText(shown, unknownLine));
    QCOMPARE(areas(heat->imgRect()), QStringList());
    // A value of 10 or more begins 5 pixels further left.
    heat->setT(table({{"LA", 12}}));
    shown = paintMap(heat);
    QVERIFY(hasText(shown, QRect(40, 42, 5, 12)));
    heat->setT(table({{"LA", 7}}));
    shown = paintMap(heat);
    QVERIFY(!hasText(shown, QRect(40, 42, 5, 12)));
    QVERIFY(hasText(shown, QRect(45, 42, 10, 12)));
}

void TestHeatMap::hitsAndMisses()
{
    AnalysedTeamWindow f;
    wStart* window = f.window;
    QVERIFY(window);
    QVERIFY(setMainPositions(window, "Tor", ""));
    dlgHeatMap* heat = f.openHeatMap();
    QVERIFY(heat);
    QCOMPARE(entries(heat->t()), (QStringList{"Unbekannt=3", "Tor=6", "m7Gesamt=1", "m7Verwandelt=1"}));
    paintMap(heat);
    QCOMPARE(areas(heat->imgRect()), (QStringList{"Tor 140,-10 60x60", "Unbekannt 180,38 140x24"}));

    // Outside every area: only the point is kept.
    clickMap(heat, {5, 300});
    QCOMPARE(heat->MousePosition(), QPoint(5, 300));
    QVERIFY(!dlgHeatMapSpieler::exists());
    // The corner of the goalkeeper's box, outside the circle's square.
    clickMap(heat, {132, 0});
    QVERIFY(!dlgHeatMapSpieler::exists());

    // Where the line overlaps the goalkeeper's circle the first area, the circle, answers, and once.
    clickMap(heat, {190, 45});
    QVERIFY(dlgHeatMapSpieler::exists());
    dlgHeatMapSpieler* sheet = dlgHeatMapSpieler::instance(*heat);
    QCOMPARE(sheet->findChild<QLabel*>("lblHeadline")->text(), QString("Spieler an Position Tor"));
    QCOMPARE(entries(*sheet->dSpieler()), QStringList{"Jonas Müller=6"});
    // The map keeps its positions: a repaint after the click draws the same circles.
    QCOMPARE(entries(heat->t()), (QStringList{"Unbekannt=3", "Tor=6", "m7Gesamt=1", "m7Verwandelt=1"}));
    paintMap(heat);
    QCOMPARE(areas(heat->imgRect()), (QStringList{"Tor 140,-10 60x60", "Unbekannt 180,38 140x24"}));
    closeSheets();

    clickMap(heat, {300, 50});
    QVERIFY(dlgHeatMapSpieler::exists());
    sheet = dlgHeatMapSpieler::instance(*heat);
    QCOMPARE(sheet->findChild<QLabel*>("lblHeadline")->text(), QString("Spieler an Position Unbekannt"));
    QCOMPARE(entries(*sheet->dSpieler()), QStringList{"Lukas Schäfer=3"});
    closeSheets();

    // After a change of the selection the old circle's place opens nothing.
    heat->findChild<QComboBox*>("popSpiele")->setCurrentText("Die letzten ...");
    paintMap(heat);
    QCOMPARE(areas(heat->imgRect()), QStringList());
    clickMap(heat, {170, 20});
    QVERIFY(!dlgHeatMapSpieler::exists());
}

void TestHeatMap::gameSelection()
{
    AnalysedTeamWindow f;
    wStart* window = f.window;
    QVERIFY(window);
    QVERIFY(setMainPositions(window, "RL", "RA"));
    dlgHeatMap* heat = f.openHeatMap();
    QVERIFY(heat);
    auto* pop = heat->findChild<QComboBox*>("popSpiele");
    auto* field = heat->findChild<QLineEdit*>("txtEingrenzung");
    auto* ok = heat->findChild<QPushButton*>("pbAction");
    const QStringList all{"RA=3", "RL=6", "m7Gesamt=1", "m7Verwandelt=1"};

    pop->setCurrentText("Die letzten ...");
    QVERIFY(field->isVisible());
    QVERIFY(ok->isVisible());
    QCOMPARE(field->geometry(), QRect(187, 43, 30, 22));
    QCOMPARE(ok->pos(), QPoint(224, 44));
    QCOMPARE(field->toolTip(), QString("Gib die Anzahl der Spiele ein, die Du untersuchen willst."));
    QCOMPARE(entries(heat->t()), all); // nothing typed yet: the figures stay, the court is bare
    paintMap(heat);
    QCOMPARE(areas(heat->imgRect()), QStringList());

    QTest::keyClicks(field, "1");
    QTest::keyClick(field, Qt::Key_Return);
    // The last game: Müller 6, Schäfer 4, 7 m 1/1.
    QCOMPARE(entries(heat->t()), (QStringList{"RA=4", "RL=6", "m7Gesamt=1", "m7Verwandelt=1"}));

    pop->setCurrentText("Auswahl");
    QCOMPARE(field->text(), QString());
    QCOMPARE(field->width(), 260);
    QCOMPARE(ok->pos(), QPoint(454, 44));
    QCOMPARE(field->placeholderText(), QString("Spiele mit Semikolon getrent, z. B. 1;3;5"));
    QCOMPARE(field->toolTip(), QString("Gib hier die einzelnen Spiele mit Semikolon getrennt ein. Beispiel: 1;3;5 "
                                       "würde bedeuten, dass Du das erste, dritte und fünfte Spiel untersuchen "
                                       "willst."));
    QTest::keyClicks(field, "2;9");
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(f.dialogs.messages(), QStringList{"Hoppla: Das Spiel Nr. 9 kenne ich nicht!"});
    QCOMPARE(entries(heat->t()), QStringList());
    // An edit in the player window meanwhile computes the map again, but is no new choice: nothing is said twice.
    QVERIFY(setMainPositions(window, "RL", "RA"));
    QCOMPARE(f.dialogs.messages(), QStringList{"Hoppla: Das Spiel Nr. 9 kenne ich nicht!"});
    field->setText("1; 3");
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(entries(heat->t()), (QStringList{"RA=5", "RL=6", "m7Gesamt=2", "m7Verwandelt=2"}));

    pop->setCurrentText("Die ersten ...");
    QCOMPARE(field->text(), QString());
    QCOMPARE(field->width(), 30);
    QTest::keyClicks(field, "2.9");
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(entries(heat->t()), (QStringList{"RA=3", "RL=6", "m7Gesamt=2", "m7Verwandelt=1"}));

    pop->setCurrentText("Alle Spiele");
    QVERIFY(!field->isVisible());
    QVERIFY(!ok->isVisible());
    QCOMPARE(entries(heat->t()), all);
    QCOMPARE(f.dialogs.messages().size(), 1);
}

void TestHeatMap::playersSheet()
{
    AnalysedTeamWindow f;
    wStart* window = f.window;
    QVERIFY(window);
    QVERIFY(setMainPositions(window, "RL", "RL"));
    dlgHeatMap* heat = f.openHeatMap();
    QVERIFY(heat);
    paintMap(heat);
    QCOMPARE(areas(heat->imgRect()), QStringList{"RL 60,170 60x60"});
    clickMap(heat, {90, 200});
    QVERIFY(dlgHeatMapSpieler::exists());
    dlgHeatMapSpieler* sheet = dlgHeatMapSpieler::instance(*heat);
    QCOMPARE(sheet->windowTitle(), QString("Spieler an Position"));
    QCOMPARE(sheet->centralWidget()->size(), QSize(300, 240));
    QCOMPARE(sheet->parentWidget(), heat);
    QCOMPARE(sheet->findChild<QLabel*>("lblHeadline")->text(), QString("Spieler an Position RL"));
    // The sheet holds the heat map's own players map, its position taken out.
    QCOMPARE(sheet->dSpieler(), heat->tSpieler());
    QCOMPARE(heat->tSpieler()->pos, QString());

    QCOMPARE(sheetLines(sheet, 0), (QStringList{"[10] Jonas Müller", "Ø 6 Tore"}));
    QCOMPARE(sheetLines(sheet, 1), (QStringList{"[23] Lukas Schäfer", "Ø 3 Tore"}));
    const SpielerPtr mueller = SeasonRows::recordNamed(window->results(), "Jonas Müller");
    const SpielerPtr schaefer = SeasonRows::recordNamed(window->results(), "Lukas Schäfer");
    QVERIFY(mueller && schaefer);
    QCOMPARE(sheetTag(sheet, 0), mueller->id);
    QCOMPARE(sheetTag(sheet, 1), schaefer->id);
    // No photo stored: the placeholder itself.
    QAbstractItemModel* players = sheet->lbSpieler()->model();
    QAbstractItemModelTester tester(players, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(players->index(0, HeatMapPlayers::Foto).data(Qt::DecorationRole).value<QImage>().cacheKey(),
             Pictures::nopic80x100().cacheKey());
    saveScreenshot(sheet, "heatmap-players");

    // The jersey and the photo as the team's results hold them now: an edit reaches the list and the sheet through
    // the results.
    QTreeView* list = window->lbErgebnisse();
    QSignalSpy shown(players, &QAbstractItemModel::dataChanged);
    QCOMPARE(window->results().storeJersey(mueller->id, 77).error, QString());
    QCOMPARE(ListRows::cellText(list, ListRows::findRowByTag(list, mueller->id), 0), QString("77"));
    QCOMPARE(sheetLines(sheet, 0).first(), QString("[77] Jonas Müller"));
    QImage green(30, 40, QImage::Format_RGB32);
    green.fill(Qt::green);
    QCOMPARE(window->results().storeFoto(mueller->id, green).error, QString());
    QCOMPARE(players->index(0, HeatMapPlayers::Foto).data(Qt::DecorationRole).value<QImage>().pixelColor(5, 5),
             QColor(Qt::green));
    QCOMPARE(shown.size(), 2);

    // Choosing a row by keyboard selects the player in the team window's list, which shows the player window.
    QTreeView* rows = sheet->lbSpieler();
    rows->setFocus();
    rows->setCurrentIndex(players->index(0, 0));
    QTest::keyClick(rows, Qt::Key_Down);
    QCOMPARE(ListRows::selectedRow(rows), 1);
    const int selected = ListRows::selectedRow(list);
    QVERIFY(selected >= 0);
    QCOMPARE(ListRows::cellText(list, selected, 1), QString("Lukas Schäfer"));
    QCOMPARE(ListRows::rowTag(list, selected), schaefer->id);
    QVERIFY(dlgSpieler::exists());
    QCOMPARE(dlgSpieler::existing()->idSpieler(), schaefer->id);
    QVERIFY(dlgHeatMapSpieler::exists());
    // An emptied selection does nothing.
    rows->clearSelection();
    QCOMPARE(ListRows::selectedRow(list), selected);

    // The close glyph ends the sheet.
    QTest::mouseClick(sheet->findChild<QWidget*>("Canvas1"), Qt::LeftButton, {}, {16, 16});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dlgHeatMapSpieler::exists());
    QTest::mouseClick(heat->findChild<QWidget*>("Canvas2"), Qt::LeftButton, {}, {16, 16});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dlgHeatMap::exists());
}

// A main position changed in the player window while the heat map and its players sheet are open shows in both at
// once, as it shows in the team window's list: the map is a view of the team's results, not of what the file held
// when it opened.
void TestHeatMap::mainPositionEditedWhileOpen()
{
    AnalysedTeamWindow f;
    wStart* window = f.window;
    QVERIFY(window);
    QVERIFY(setMainPositions(window, "RL", "RA"));
    const SpielerPtr mueller = SeasonRows::recordNamed(window->results(), "Jonas Müller");
    const SpielerPtr schaefer = SeasonRows::recordNamed(window->results(), "Lukas Schäfer");
    QVERIFY(mueller && schaefer);
    // A row changed behind the results' back, as no window changes it, shows in none of them: the map counts each
    // player at the main position his record holds, as the team window's list shows it.
    QVERIFY(f.db->exec("UPDATE `tSpieler` SET `posHaupt` = 'Tor'"));
    dlgHeatMap* heat = f.openHeatMap();
    QVERIFY(heat);
    QCOMPARE(entries(heat->t()), (QStringList{"RA=3", "RL=6", "m7Gesamt=1", "m7Verwandelt=1"}));
    paintMap(heat);
    clickMap(heat, {90, 200});
    QVERIFY(dlgHeatMapSpieler::exists());
    dlgHeatMapSpieler* sheet = dlgHeatMapSpieler::instance(*heat);
    QAbstractItemModel* players = sheet->lbSpieler()->model();
    QAbstractItemModelTester tester(players, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(players->rowCount(), 1);
    QCOMPARE(sheetLines(sheet, 0), (QStringList{"[10] Jonas Müller", "Ø 6 Tore"}));

    // Lukas Schäfer chosen in the team window's list; his main position becomes RL in the player window.
    QTreeView* list = window->lbErgebnisse();
    ListRows::setSelectedRow(list, ListRows::findRowByTag(list, schaefer->id));
    QVERIFY(dlgSpieler::exists());
    dlgSpieler* player = dlgSpieler::existing();
    QCOMPARE(player->idSpieler(), schaefer->id);
    player->popHaupt()->setCurrentIndex(player->popHaupt()->findText("RL"));
    QCOMPARE(f.dialogs.messages(), QStringList());
    QCOMPARE(schaefer->posHaupt, QString("RL"));
    QCOMPARE(entries(heat->t()), (QStringList{"RL=9", "m7Gesamt=1", "m7Verwandelt=1"}));
    paintMap(heat);
    QCOMPARE(areas(heat->imgRect()), QStringList{"RL 60,170 60x60"});
    QCOMPARE(sheet->findChild<QLabel*>("lblHeadline")->text(), QString("Spieler an Position RL"));
    QCOMPARE(players->rowCount(), 2);
    QCOMPARE(sheetLines(sheet, 0), (QStringList{"[10] Jonas Müller", "Ø 6 Tore"}));
    QCOMPARE(sheetLines(sheet, 1), (QStringList{"[23] Lukas Schäfer", "Ø 3 Tore"}));
    QCOMPARE(sheet->dSpieler(), heat->tSpieler());
    saveScreenshot(heat, "heatmap-after-edit");
    saveScreenshot(sheet, "heatmap-players-after-edit");

    // Chosen in the sheet, he stays chosen when another player leaves the position, and nothing is chosen anew.
    sheet->lbSpieler()->setCurrentIndex(players->index(1, 0));
    QCOMPARE(ListRows::selectedRow(sheet->lbSpieler()), 1);
    QCOMPARE(player->idSpieler(), schaefer->id);
    QSignalSpy chosen(&window->results(), &TeamResults::chosen);
    QCOMPARE(window->results().storeMainPosition(mueller->id, "RA").error, QString());
    QCOMPARE(players->rowCount(), 1);
    QCOMPARE(sheetTag(sheet, 0), schaefer->id);
    QCOMPARE(ListRows::selectedRow(sheet->lbSpieler()), 0);
    QCOMPARE(chosen.size(), 0);
    QCOMPARE(entries(heat->t()), (QStringList{"RA=6", "RL=3", "m7Gesamt=1", "m7Verwandelt=1"}));

    // No main position: he counts without one, and leaves the sheet.
    player->popHaupt()->setCurrentIndex(0);
    QCOMPARE(entries(heat->t()), (QStringList{"Unbekannt=3", "RA=6", "m7Gesamt=1", "m7Verwandelt=1"}));
    QCOMPARE(players->rowCount(), 0);
    QCOMPARE(f.dialogs.messages(), QStringList());

    // What the map shows is what a new opening computes from the file.
    const HeatMapTable shown = heat->t();
    closeSheets();
    heat->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    heat = f.openHeatMap();
    QVERIFY(heat);
    QCOMPARE(entries(heat->t()), entries(shown));
}

void TestHeatMap::playerChosenStandsInFront()
{
    KB_REQUIRE_WINDOW_MANAGER();
    AnalysedTeamWindow f;
    wStart* window = f.window;
    QVERIFY(window);
    QVERIFY(setMainPositions(window, "RL", "RL"));
    dlgHeatMap* heat = f.openHeatMap();
    QVERIFY(heat);
    paintMap(heat);
    clickMap(heat, {90, 200});
    QVERIFY(dlgHeatMapSpieler::exists());
    dlgHeatMapSpieler* sheet = dlgHeatMapSpieler::instance(*heat);
    QTreeView* rows = sheet->lbSpieler();
    QVERIFY(rows->model()->rowCount() >= 2);
    // The window manager restacks and activates in its own time, which a busy machine stretches to seconds: each
    // step waits for its outcome for as long as the test may take, not for the toolkit's usual five seconds.
    constexpr int kWindowManagerMs = 30000;
    WindowManager::activate(sheet);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), sheet, kWindowManagerMs);
    rows->setFocus();
    rows->selectionModel()->setCurrentIndex(rows->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    QVERIFY(!dlgSpieler::exists());

    // The user walks the sheet's players with the arrow keys and clicks one: each is shown in the player window, in
    // front of the team window and of the heat map over it, while the sheet keeps the keyboard.
    for (const int row : {1, 0}) {
        QVERIFY(WindowManager::key(row == 1 ? QStringLiteral("Down") : QStringLiteral("Up")));
        QTRY_COMPARE_WITH_TIMEOUT(ListRows::selectedRow(rows), row, kWindowManagerMs);
        QVERIFY(dlgSpieler::exists());
        dlgSpieler* player = dlgSpieler::existing();
        QCOMPARE(player->idSpieler(), sheetTag(sheet, row));
        QTRY_VERIFY_WITH_TIMEOUT(WindowManager::isMapped(player), kWindowManagerMs);
        QTRY_VERIFY_WITH_TIMEOUT(WindowManager::isAbove(player, window), kWindowManagerMs);
        QTRY_VERIFY_WITH_TIMEOUT(WindowManager::isAbove(player, heat), kWindowManagerMs);
        // The keyboard given back to the sheet reaches the program once the window manager has handed it on.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), sheet, kWindowManagerMs);
        QCOMPARE(QApplication::focusWidget(), rows);
    }
    saveScreenshot(window, "heatmap-player-chosen");
    QCOMPARE(f.dialogs.messages(), QStringList());
}

void TestHeatMap::demoTeamScreenshot()
{
    // The demo team of the generated league, every player given a main position in turn.
    AnalysedTeamWindow f(PortalSim::Sis, {});
    wStart* window = f.window;
    QVERIFY(window);
    const QStringList codes{"LA", "RL", "RM", "RR", "RA", "KR", "Tor", ""};
    TeamResults& results = window->results();
    QVERIFY(results.rowCount() >= codes.size());
    for (int row = 0; row < results.rowCount(); ++row) {
        const SpielerPtr player = results.record(row);
        QVERIFY(player);
        QCOMPARE(results.storeMainPosition(player->id, codes.at(row % codes.size())).error, QString());
    }
    dlgHeatMap* heat = f.openHeatMap();
    QVERIFY(heat);
    paintMap(heat);
    QVERIFY(heat->imgRect().size() >= 7);
    saveScreenshot(heat, "heatmap");
}

QTEST_MAIN(TestHeatMap)
#include "tst_heatmap.moc"
