/*
 * Checks the operating guide: its single dialog instance, its tab pages and page texts, its sample
 * portal links, and how cnvBedienung fits and centres a screenshot in a 450 by 350 canvas.
 * Placement tests call the static placement and picture functions directly. Page tests open the
 * guide through dlgBedienung::instance() and Show(), switch pages with tpMain and tpSub2, and grab
 * the canvas to compare its pixels with the fitted picture. cleanup closes any open guide and runs
 * deferred deletes, so each test starts without an instance and keeps no tab state from the test
 * before.
 */
#include "core/MyFunctions.h"
#include "core/Pictures.h"
#include "support/RecordingDialogs.h"
#include "support/Screenshot.h"
#include "support/TempDataHome.h"
#include "ui/guide/cnvBedienung.h"
#include "ui/guide/dlgBedienung.h"

#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

namespace {

// A canvas whose screenshot is missing from the resources.
class MissingPicture : public cnvBedienung
{
public:
    // Passes 0 as the canvas index. Overriding shownPicture with a null image drives the paint
    // path with nothing to draw.
    MissingPicture(QWidget* parent) : cnvBedienung(0, parent) {}

protected:
    QImage shownPicture() const override { return {}; }
};

} // namespace

class TestDlgBedienung : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void placement_data();
    void placement();
    void otherIndexShowsThePlaceholder();
    void missingPictureDrawsNothing();
    void everyScreenshotPresent_data();
    void everyScreenshotPresent();
    void pagesShowTheirScreenshotCentred_data();
    void pagesShowTheirScreenshotCentred();
    void pageTexts_data();
    void pageTexts();
    void sampleLinksOpenTeamPages();
    void oneGuideFirstTabsAfterReopening();

private:
    TempDataHome m_home;
};

void TestDlgBedienung::cleanup()
{
    // Closing only posts a deferred delete. Running it here destroys the guide, so exists() is
    // false when the next test begins.
    if (dlgBedienung::exists())
        dlgBedienung::instance()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestDlgBedienung::placement_data()
{
    QTest::addColumn<QSize>("screenshot");
    QTest::addColumn<QRect>("drawn");
    // 1000x800 into 450x350 is limited by height: 1000*350/800 gives 437 wide, and (450-437)/2 = 6
    // to the left.
    QTest::newRow("1000 x 800 scaled by height") << QSize(1000, 800) << QRect(6, 0, 437, 350);
    // 1000x600 is limited by width: 600*450/1000 = 270 high, and (350-270)/2 = 40 down.
    QTest::newRow("1000 x 600 scaled by width") << QSize(1000, 600) << QRect(0, 40, 450, 270);
    // Smaller images are not enlarged: 300x200 sits at ((450-300)/2, (350-200)/2) = (75, 75).
    QTest::newRow("300 x 200 not enlarged") << QSize(300, 200) << QRect(75, 75, 300, 200);
    QTest::newRow("exactly 450 x 350") << QSize(450, 350) << QRect(0, 0, 450, 350);
    QTest::newRow("450 x 200") << QSize(450, 200) << QRect(0, 75, 450, 200);
    // (450-301)/2 and (350-201)/2 are both 74.5 and round down to 74, so the spare pixel falls to
    // the right and the bottom.
    QTest::newRow("odd remainder dropped") << QSize(301, 201) << QRect(74, 74, 301, 201);
}

void TestDlgBedienung::placement()
{
    QFETCH(QSize, screenshot);
    QFETCH(QRect, drawn);
    QImage picture(screenshot, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // Fitted with MyFunctions::ImgScale to 450x350 first, so placement gets the sizes the table
    // gives.
    const QImage shown = MyFunctions::ImgScale(picture, 450, 350);
    QCOMPARE(cnvBedienung::placement(shown, QSize(450, 350)), drawn);
}

void TestDlgBedienung::otherIndexShowsThePlaceholder()
{
    // Index 5 has no screenshot. picture returns the shared placeholder image, which its matching
    // cacheKey shows.
    const QImage placeholder = cnvBedienung::picture(5);
    QCOMPARE(placeholder.cacheKey(), Pictures::nopic80x100().cacheKey());
    // The 80x100 placeholder is centred, not scaled: (450-80)/2 = 185 and (350-100)/2 = 125.
    QCOMPARE(cnvBedienung::placement(placeholder, QSize(450, 350)), QRect(185, 125, 80, 100));
}

void TestDlgBedienung::missingPictureDrawsNothing()
{
    // A null image gives an empty rectangle. The grab below shows that the canvas then paints
    // nothing over its page.
    QCOMPARE(cnvBedienung::placement(QImage(), QSize(450, 350)), QRect());
    QWidget page;
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    // A distinct page colour, so anything the canvas painted at the corners or the centre would
    // differ from it.
    palette.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
    page.setPalette(palette);
    page.resize(450, 350);
    auto* canvas = new MissingPicture(&page);
    canvas->resize(450, 350);
    const QImage grabbed = page.grab().toImage();
    for (const QPoint& point : {QPoint(0, 0), QPoint(225, 175), QPoint(449, 349)})
        QCOMPARE(QColor(grabbed.pixel(point)), QColor(0x12, 0x34, 0x56));
}

void TestDlgBedienung::everyScreenshotPresent_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QImage>("screenshot");
    QTest::newRow("StartOverview") << 0 << Pictures::StartOverview();
    QTest::newRow("AnalyseOverview") << 1 << Pictures::AnalyseOverview();
    QTest::newRow("AnalyseSpielerInfos") << 2 << Pictures::AnalyseSpielerInfos();
    QTest::newRow("AnalyseHeatMap") << 3 << Pictures::AnalyseHeatMap();
    QTest::newRow("AnalyseTextanalyse") << 4 << Pictures::AnalyseTextanalyse();
}

void TestDlgBedienung::everyScreenshotPresent()
{
    QFETCH(int, index);
    QFETCH(QImage, screenshot);
    QVERIFY(!screenshot.isNull());
    // The resource must reach the canvas size in at least one direction, so the fitted picture
    // checked below touches at least one edge.
    QVERIFY(screenshot.width() >= 450 || screenshot.height() >= 350);
    // Not one flat colour: the window is on it.
    QSet<QRgb> colours;
    // Sampling every seventh pixel in both directions is enough to tell a real screenshot from a
    // flat fill.
    for (int y = 0; y < screenshot.height(); y += 7) {
        for (int x = 0; x < screenshot.width(); x += 7)
            colours.insert(screenshot.pixel(x, y));
    }
    QVERIFY(colours.size() > 1);
    const QImage shown = cnvBedienung::picture(index);
    QVERIFY(shown.width() <= 450 && shown.height() <= 350);
    // One side fills the canvas exactly: the picture was scaled to fit, neither cropped nor left
    // smaller.
    QVERIFY(shown.width() == 450 || shown.height() == 350);
}

void TestDlgBedienung::pagesShowTheirScreenshotCentred_data()
{
    QTest::addColumn<int>("main");
    QTest::addColumn<int>("sub");
    QTest::addColumn<int>("index");
    // Maps tabs to picture indices: the Startbildschirm tab shows index 0, and the four Kaderblick
    // sub-tabs show indices 1 to 4.
    QTest::newRow("Startbildschirm, Übersicht") << 0 << 0 << 0;
    QTest::newRow("Kaderblick, Übersicht") << 1 << 0 << 1;
    QTest::newRow("Kaderblick, Spieler-Infos") << 1 << 1 << 2;
    QTest::newRow("Kaderblick, Heat-Map") << 1 << 2 << 3;
    QTest::newRow("Kaderblick, Analyse") << 1 << 3 << 4;
}

void TestDlgBedienung::pagesShowTheirScreenshotCentred()
{
    QFETCH(int, main);
    QFETCH(int, sub);
    QFETCH(int, index);
    dlgBedienung* guide = dlgBedienung::instance();
    guide->Show();
    guide->tpMain()->setCurrentIndex(main);
    // Only the Kaderblick tab has tpSub2, whose index then picks the page.
    if (main == 1)
        guide->tpSub2()->setCurrentIndex(sub);
    cnvBedienung* canvas = guide->cnvBedienungAt(index);
    QVERIFY(canvas->isVisible());
    QVERIFY(guide->taInfo(index)->isVisible());
    QCOMPARE(canvas->size(), QSize(450, 350));
    saveScreenshot(guide, QStringLiteral("dlgBedienung-%1").arg(index));
    const QImage grabbed = canvas->grab().toImage();
    const QImage shown = cnvBedienung::picture(index);
    const QRect at = cnvBedienung::placement(shown, canvas->size());
    QVERIFY(!at.isNull());
    // The points are relative to the drawn rectangle: 10 pixels in from its top left, its centre,
    // and 10 pixels in from its bottom right. Equal colours mean the fitted picture is drawn
    // unscaled at placement's rectangle.
    for (const QPoint& point :
         {QPoint(10, 10), QPoint(at.width() / 2, at.height() / 2), QPoint(at.width() - 10, at.height() - 10)}) {
        QCOMPARE(QColor(grabbed.pixel(at.topLeft() + point)), QColor(shown.pixel(point)));
    }
}

void TestDlgBedienung::pageTexts_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("team list")
        << 0
        << "1. Neue Mannschaft erfassen. Unterstützt werden SIS-Handball,  Handball4All und Nuliga. Suche die "
           "Mannschaftsseite in dem Online-Sportsystem, kopiere den Link in das Eingabefeld und klicke 'Los!'. Die "
           "Mannschaftsseite ist die Seite, die sämtliche Spiele der zu analysierenden Mannschaft enthält. Es muss "
           "mindestens ein Spiel gespielt sein.\r\r"
           "2. Die eingelesenen Mannschaften. Durch Klick auf eine Mannschaft kommst Du zur Analyse.\r\r"
           "3. Du kannst nach bestimmten Mannschaften suchen, z. B. nach Namen oder Saison.\r\r"
           "4. Einzelne Mannschaften kannst Du löschen. Klicke hierzu auf \"...\" in der entsprechenden Reihe. Du "
           "wirst gefragt, ob Du wirklich löschen willst - sei hier vorsichtig: Alle zusätzlichen Eingaben zu "
           "Mannschafts- und Spielerbeobachtungen von Dir zur Mannschaft werden ebenfalls gelöscht.";
    QTest::newRow("team window")
        << 1
        << "\"Heat-Map\" und \"Analyse\": Siehe eigene Bedienungs-Infos.\r\r"
           "1. Allgemeine Mannschaftsinfos, gesammelt aus der Tabelle des Online-Sportsystems.\r\r"
           "2. Eingetragene Offizielle aus den eingelesenen Spielberichten.\r\r"
           "3. Statistiken zu den Spielen und Spielbeteiligungen.\r\r"
           "4. Gesammelte und aufbereitete Spieler-Infos aus den Spielberichten, sortierbar durch Klick auf "
           "Tabellenüberschrift.\r\r"
           "5. Grafik zu den Spielen. Verweile mit der Maus über einem Balken, um Infos zum Spiel angezeigt zu "
           "bekommen. Ein Klick auf den Balken leitet Dich zum Spielbericht weiter.";
    QTest::newRow("player window")
        << 2
        << "1. Trikot-Nummer des Spielers. Wird aus den Spielberichten ermittelt, kann hier manuell überschrieben "
           "werden.\r\r"
           "2. Statistiken zum Spieler aus den Spielberichten.\r\r"
           "3. Beobachtete Positionen, auf denen der Spieler spielt, sowie Markiermöglichkeit, wenn Linkshänder.\r\r"
           "4. Hauptsächliche Spielposition des Spielers. Wird zur Zuordnung der Tore für die Heat-Map benötigt.\r\r"
           "5. Foto des Spielers. Z. B. aus öffentlich zugänglichen Mannschaftsfotos.\r\r"
           "6. Spielbeobachtungen zum Spieler.\r\r"
           "7. Spielbeteiligung und Tore des Spielers. Ein Klick auf ein Spiel leitet zum Online-Spielbericht weiter.";
    QTest::newRow("heat map") << 3
                              << "Die Heat-Map zeigt für die untersuchte Mannschaft die durchschnittlich im Spiel "
                                 "geworfenen Tore auf den zuvor bei den Spieler-Infos erfassten Hauptpositionen.\r\r"
                                 "1. Auswahl des Zeitraums: Welche Spiele sollen in der Heat-Map untersucht "
                                 "werden?\r\r"
                                 "2. Die im gewählten Zeitraum durchschnittlich pro Spiel geworfenen 7m-Tore.\r\r"
                                 "3. Wie viele Tore wurden auf welchen Positionen geworfen? \r\r"
                                 "4. Ein Klick auf einen Kreis zeigt die Torschützen an dieser Position für den "
                                 "ausgewählten Zeitraum. Ein Klick auf einen Spieler öffnet die Detail-Infos zum "
                                 "ausgewählten Spieler (siehe oben: Spieler-Infos).";
    QTest::newRow("team dossier") << 4
                                  << "1. Allgemeine Infos zur Mannschaft, die Du z. B. in eigenen Spielbeobachtungen "
                                     "oder aus Zeitungsberichten erfahren hast. Z. B. Deckungsformationen, "
                                     "Auslöserhandlungen, Spezialistenwechsel, ...\r\r"
                                     "2. Die zusammengefassten Spieler-Infos. Du kannst wählen, ob Du alle Spieler "
                                     "anzeigst oder nur diejenigen mit erfassten Bemerkungen.\r\t\r"
                                     "3. Die gesamte Analyse kannst Du als Textdatei exportieren und bei Bedarf weiter "
                                     "aufbereiten.";
}

void TestDlgBedienung::pageTexts()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    // pageText is checked on its own first, then the same text inside the page's read-only area.
    QCOMPARE(dlgBedienung::pageText(index), text);
    dlgBedienung* guide = dlgBedienung::instance();
    QTextEdit* area = guide->taInfo(index);
    QVERIFY(area);
    QVERIFY(area->isReadOnly());
    // The area shows each CR as a paragraph break.
    QCOMPARE(area->toPlainText(), QString(text).replace('\r', '\n'));
}

void TestDlgBedienung::sampleLinksOpenTeamPages()
{
    RecordingDialogs dialogs;
    dlgBedienung* guide = dlgBedienung::instance();
    guide->Show();
    QCOMPARE(guide->Label2()->text(), "SIS-Handball");
    QCOMPARE(guide->Label4()->text(), "Handball4All");
    QCOMPARE(guide->Label5()->text(), "Nuliga");
    // Each label opens its fixed sample team page through the recorded dialogs; the three
    // addresses must come back in click order.
    QTest::mouseClick(guide->Label2(), Qt::LeftButton);
    QTest::mouseClick(guide->Label4(), Qt::LeftButton);
    QTest::mouseClick(guide->Label5(), Qt::LeftButton);
    QCOMPARE(dialogs.openedUrls(),
             QStringList({"https://www.sis-handball.de/Default.aspx?view=Mannschaft&Liga="
                          "001519505501509501000000000000000003100",
                          "https://spo.handball4all.de/Spielbetrieb/index.php?orgGrpID=56&score=104321&teamID=581000",
                          "https://hnr-handball.liga.nu/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/"
                          "teamPortrait?teamtable=1700000&pageState=vorrunde&championship=HNR2425&group=301234"}));
    // Following a sample link leaves the guide open on its first tab, without any message.
    QVERIFY(guide->isVisible());
    QCOMPARE(guide->tpMain()->currentIndex(), 0);
    // The pointing-hand cursor shows that the label can be clicked.
    QCOMPARE(guide->Label2()->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(dialogs.messages().isEmpty());
}

void TestDlgBedienung::oneGuideFirstTabsAfterReopening()
{
    dlgBedienung* guide = dlgBedienung::instance();
    guide->Show();
    QCOMPARE(guide->windowTitle(), "Bedienung");
    // The guide opens at a fixed 800x640 size, with both tab widgets on their first tab.
    QCOMPARE(guide->size(), QSize(800, 640));
    QCOMPARE(guide->tpMain()->tabText(0), "Startbildschirm");
    QCOMPARE(guide->tpMain()->tabText(1), "Kaderblick");
    QCOMPARE(guide->tpSub()->tabText(0), "Übersicht");
    QStringList sub2;
    for (int tab = 0; tab < guide->tpSub2()->count(); ++tab)
        sub2.append(guide->tpSub2()->tabText(tab));
    QCOMPARE(sub2, QStringList({"Übersicht", "Spieler-Infos", "Heat-Map", "Analyse"}));
    QCOMPARE(guide->tpMain()->currentIndex(), 0);
    QCOMPARE(guide->tpSub2()->currentIndex(), 0);

    // Showing it again while it is open keeps the tabs the user chose.
    guide->tpMain()->setCurrentIndex(1);
    guide->tpSub2()->setCurrentIndex(2);
    dlgBedienung::instance()->Show();
    // instance() returns the same object while one exists, so a second Show neither rebuilds it
    // nor resets its tabs.
    QCOMPARE(dlgBedienung::instance(), guide);
    QCOMPARE(guide->tpMain()->currentIndex(), 1);
    QCOMPARE(guide->tpSub2()->currentIndex(), 2);

    // The close glyph ends it; the next one starts on the first tabs.
    QPointer<dlgBedienung> closed = guide;
    // Canvas2 is the widget that carries the glyph, and (16, 16) is a point on it.
    QTest::mouseClick(guide->findChild<QWidget*>("Canvas2"), Qt::LeftButton, {}, QPoint(16, 16));
    // The QPointer turns null only once the deferred delete has run, which this call forces.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(closed.isNull());
    QVERIFY(!dlgBedienung::exists());
    // A new instance starts again with both tab widgets at index 0, unlike the reopening above.
    guide = dlgBedienung::instance();
    guide->Show();
    QCOMPARE(guide->tpMain()->currentIndex(), 0);
    QCOMPARE(guide->tpSub2()->currentIndex(), 0);
}

// QTEST_MAIN creates a full QApplication, which the widgets, grabs and mouse clicks here need.
QTEST_MAIN(TestDlgBedienung)
#include "tst_dlgbedienung.moc"
