// The numbered marks of the guide's pictures sit beside what they number, never on it: the placement the picture
// tool uses, and the tool itself over the program's real windows (it writes no picture with a mark it cannot place
// beside its target).
#include "GuideMarks.h"
#include "support/TempDataHome.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using GuideMarks::Align;
using GuideMarks::Place;
using GuideMarks::Side;

Q_DECLARE_METATYPE(QList<Place>)

class TestGuideMarks : public QObject
{
    Q_OBJECT

private slots:
    void besideItsTarget_data();
    void besideItsTarget();
    void isBeside_data();
    void isBeside();
    void toolPlacesEveryMark();
};

void TestGuideMarks::besideItsTarget_data()
{
    QTest::addColumn<QRect>("target");
    QTest::addColumn<QList<Place>>("places");
    QTest::addColumn<QList<QRect>>("avoid");
    QTest::addColumn<QRect>("mark"); // the expected square; empty: none fits

    const QRect target(100, 100, 60, 20); // a control of 60 x 20
    const QList<QRect> none;
    // Radius 10: a square of 21, two pixels from the target.
    QTest::newRow("right, centred") << target << QList<Place>{{Side::Right, Align::Centre}} << none
                                    << QRect(162, 100, 21, 21);
    QTest::newRow("left, at the top") << target << QList<Place>{{Side::Left, Align::Start}} << none
                                      << QRect(77, 100, 21, 21);
    QTest::newRow("above, at the right end")
        << target << QList<Place>{{Side::Above, Align::End}} << none << QRect(139, 77, 21, 21);
    QTest::newRow("below, at the left end")
        << target << QList<Place>{{Side::Below, Align::Start}} << none << QRect(100, 122, 21, 21);
    // Beyond the picture's edge the next place is taken.
    QTest::newRow("no room on the right")
        << QRect(170, 100, 25, 20) << QList<Place>{{Side::Right, Align::Centre}, {Side::Left, Align::Centre}} << none
        << QRect(147, 100, 21, 21);
    // Another text or mark there: the next place too.
    QTest::newRow("a text on the right") << target
                                         << QList<Place>{{Side::Right, Align::Centre}, {Side::Below, Align::Centre}}
                                         << QList<QRect>{{170, 95, 10, 10}} << QRect(119, 122, 21, 21);
    QTest::newRow("no place fits") << QRect(0, 0, 200, 200) << QList<Place>{{Side::Right, Align::Centre}} << none
                                   << QRect();
}

void TestGuideMarks::besideItsTarget()
{
    QFETCH(QRect, target);
    QFETCH(QList<Place>, places);
    QFETCH(QList<QRect>, avoid);
    QFETCH(QRect, mark);
    const QRect bounds(0, 0, 200, 200);
    const QRect placed = GuideMarks::beside(target, 10, bounds, places, avoid);
    QCOMPARE(placed, mark);
    if (mark.isEmpty())
        return;
    QVERIFY(!placed.intersects(target));
    QVERIFY(bounds.contains(placed));
    for (const QRect& other : std::as_const(avoid))
        QVERIFY(!placed.intersects(other));
    QVERIFY(GuideMarks::isBeside(placed, target));
}

void TestGuideMarks::isBeside_data()
{
    QTest::addColumn<QRect>("mark");
    QTest::addColumn<bool>("beside");
    // The target is 100,100 60 x 20.
    QTest::newRow("touching on the right") << QRect(160, 100, 21, 21) << true;
    QTest::newRow("three pixels off on the left") << QRect(76, 105, 21, 21) << true;
    QTest::newRow("above, overlapping its width") << QRect(150, 77, 21, 21) << true;
    QTest::newRow("on the text") << QRect(110, 95, 21, 21) << false;
    QTest::newRow("one pixel over the edge") << QRect(159, 100, 21, 21) << false;
    QTest::newRow("too far away") << QRect(170, 100, 21, 21) << false;
    QTest::newRow("off a corner") << QRect(162, 122, 21, 21) << false;
}

void TestGuideMarks::isBeside()
{
    QFETCH(QRect, mark);
    QFETCH(bool, beside);
    QCOMPARE(GuideMarks::isBeside(mark, QRect(100, 100, 60, 20)), beside);
}

// The tool over the program's own windows: it places every mark of the five pictures beside its target, or
// writes no picture and fails.
void TestGuideMarks::toolPlacesEveryMark()
{
    TempDataHome home;
    QTemporaryDir target;
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral(KB_GUIDE_PICTURES), {target.path()});
    QVERIFY(tool.waitForStarted());
    QVERIFY(tool.waitForFinished(240000));
    const QString output = QString::fromUtf8(tool.readAll());
    QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0, qPrintable(output));
    QVERIFY2(!output.contains(QStringLiteral("Marke")), qPrintable(output));
    for (const char* name :
         {"StartOverview", "AnalyseOverview", "AnalyseSpielerInfos", "AnalyseHeatMap", "AnalyseTextanalyse"}) {
        const QImage picture(QDir(target.path()).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
        QVERIFY2(!picture.isNull(), name);
    }
}

QTEST_MAIN(TestGuideMarks)
#include "tst_guidemarks.moc"
