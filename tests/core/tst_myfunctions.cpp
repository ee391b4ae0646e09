/*
 * Checks the MyFunctions helpers against worked examples, from name similarity and date conversion
 * to picture scaling and writing export files. writeFile and readFile reach the disk through QFile
 * directly, so the old or expected content is set up and read back without the code under test.
 * FullDisk limits the space the disk takes while it lives, which drives the failure cases of
 * WriteTextFile.
 */
#include "core/MyFunctions.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// True only when the file opened and every byte went out; a short write counts as failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // On failure returns a marker text that matches no expected content, so an unreadable file
    // fails the comparison instead of passing as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(nicht lesbar)");
}

} // namespace

class TestMyFunctions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void similarScore_data();
    void similarScore();
    void transformDate_data();
    void transformDate();
    void setCBState_data();
    void setCBState();
    void imgScale_data();
    void imgScale();
    void imgScaleReturnsSmallPictureItself();
    void arrDiscovery();
    void exportFileName_data();
    void exportFileName();
    void writeTextFileReplacesTheOldFile();
    void writeTextFileOnFullDiskKeepsTheOldFile_data();
    void writeTextFileOnFullDiskKeepsTheOldFile();
    void writeTextFileIntoMissingFolderFails();
};

void TestMyFunctions::similarScore_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    // Scores run from 0 to 100; 100 means one text's main word was found in the other, ignoring
    // letter case.
    QTest::addColumn<double>("score");
    QTest::newRow("one letter dropped") << "Borussia"
                                        << "Brussia" << 90.0;
    QTest::newRow("separator differs, repeated letter") << "SG Achim/Baden"
                                                        << "SG Achim-Baden" << 94.0;
    QTest::newRow("reversed") << "abcd"
                              << "dcba" << 50.0;
    QTest::newRow("a's main word shorter") << "Kaiserslautern"
                                           << "Kaiserslauterner" << 0.0;
    // With words of equal length the first one counts as the main word, so both texts yield TSV
    // and meet fully.
    QTest::newRow("first of equally long words") << "TSV Abc"
                                                 << "TSV Xyz" << 100.0;
    QTest::newRow("contained, case ignored") << "HSG WETZLAR"
                                             << "Wetzlar" << 100.0;
    QTest::newRow("equal texts") << "TV Nordheim"
                                 << "TV Nordheim" << 100.0;
    QTest::newRow("umlauts") << "TSV Grün-Weiß Löhne"
                             << "TSV Grün-Weiß Löhne" << 100.0;
    // An empty main word would be found in every text.
    QTest::newRow("b only blanks") << "TV Nord"
                                   << "   " << 0.0;
    QTest::newRow("b empty") << "TV Nord"
                             << "" << 0.0;
    // Once the separators are dropped the main word is empty as well, so it scores 0 too.
    QTest::newRow("b's main word only separators") << "TV Nord"
                                                   << "TV /.-" << 0.0;
}

void TestMyFunctions::similarScore()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(double, score);
    QCOMPARE(MyFunctions::SimilarScore(a, b), score);
}

void TestMyFunctions::transformDate_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    // The stored form is year-month-day with dashes, the shown form day.month.year with dots, and
    // each converts to the other.
    QTest::newRow("stored to display") << "2019-03-05"
                                       << "05.03.2019";
    // A two-digit year gains the prefix 20, so 19 becomes 2019 in either direction, while a
    // three-character year is kept as it stands.
    QTest::newRow("short year stored") << "19-03-05"
                                       << "05.03.2019";
    QTest::newRow("display to stored") << "05.03.2019"
                                       << "2019-03-05";
    QTest::newRow("short year display") << "05.03.19"
                                        << "2019-03-05";
    QTest::newRow("three-character year stays") << "05.03.019"
                                                << "019-03-05";
    // Day and month must have two digits; any refused input yields an empty string.
    QTest::newRow("single digits refused") << "5.3.2019"
                                           << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("neither separator") << "05/03/2019"
                                       << "";
    // Split at the dots, the last part is taken whole as the year, so the time travels along with
    // it into the stored form.
    QTest::newRow("time kept in year") << "05.03.2019 18:00"
                                       << "2019 18:00-03-05";
    // A dash selects the dash rule even when dots are present, and this text does not fit that
    // rule.
    QTest::newRow("both separators use dash rule") << "2019-03-05.x"
                                                   << "";
    QTest::newRow("four parts") << "2019-03-05-01"
                                << "";
}

void TestMyFunctions::transformDate()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QCOMPARE(MyFunctions::TransformDate(input), output);
}

void TestMyFunctions::setCBState_data()
{
    QTest::addColumn<bool>("state");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    // Positions count from 1 over the seven digits and each call sets one digit to 1 or 0; 0 and 8
    // fall outside and leave the text as given. Worked: switching off 4 in 1111111 gives 1110111.
    QTest::newRow("first") << true << qint64(1) << "0000000"
                           << "1000000";
    QTest::newRow("last") << true << qint64(7) << "0000000"
                          << "0000001";
    QTest::newRow("middle off") << false << qint64(4) << "1111111"
                                << "1110111";
    QTest::newRow("outside") << true << qint64(8) << "0000000"
                             << "0000000";
    QTest::newRow("zero") << true << qint64(0) << "0000000"
                          << "0000000";
}

void TestMyFunctions::setCBState()
{
    QFETCH(bool, state);
    QFETCH(qint64, position);
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(MyFunctions::SetCBState(state, position, text), result);
}

void TestMyFunctions::imgScale_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("result");
    // The picture is fitted into the box keeping its proportions: 160x100 into 80x100 halves both
    // sides to 80x50, and 100x300 is bound by height, 100*100/300 = 33.3, so 33 wide.
    QTest::newRow("wide") << QSize(160, 100) << QSize(80, 100) << QSize(80, 50);
    QTest::newRow("tall") << QSize(100, 300) << QSize(80, 100) << QSize(33, 100);
    // Fractions are cut off: 300*50/301 = 49.8 gives 49, not 50.
    QTest::newRow("cut, not rounded") << QSize(300, 301) << QSize(50, 50) << QSize(49, 50);
    // Worked: 100*80/154 = 51.9, cut to 51.
    QTest::newRow("no pixel lost to floating point") << QSize(154, 100) << QSize(80, 100) << QSize(80, 51);
    // 10*80/2000 = 0.4 would cut to 0; the side is kept at one pixel instead.
    QTest::newRow("thin stays one pixel") << QSize(2000, 10) << QSize(80, 100) << QSize(80, 1);
    QTest::newRow("exact size is a new picture") << QSize(80, 100) << QSize(80, 100) << QSize(80, 100);
    QTest::newRow("one side equal") << QSize(80, 40) << QSize(80, 100) << QSize(80, 40);
}

void TestMyFunctions::imgScale()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, box);
    QFETCH(QSize, result);
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QImage scaled = MyFunctions::ImgScale(image, box.width(), box.height());
    QCOMPARE(scaled.size(), result);
    // The middle pixel keeps the fill colour, so the content was scaled and not replaced by an
    // empty picture.
    QCOMPARE(scaled.pixelColor(scaled.width() / 2, scaled.height() / 2), QColor(Qt::red));
}

void TestMyFunctions::imgScaleReturnsSmallPictureItself()
{
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // A picture smaller than the box on both sides comes back as the same image, seen by its
    // unchanged cacheKey; a null picture comes back null.
    QCOMPARE(MyFunctions::ImgScale(image, 80, 100).cacheKey(), image.cacheKey());
    QVERIFY(MyFunctions::ImgScale(QImage(), 80, 100).isNull());
}

void TestMyFunctions::arrDiscovery()
{
    const QVariantMap summary = MyFunctions::ArrDiscovery({3, 5, 4});
    QCOMPARE(summary.value("Min").toLongLong(), 3);
    QCOMPARE(summary.value("Max").toLongLong(), 5);
    // Mid is the mean, 12 / 3 = 4; an empty input gives an empty map rather than zeros.
    QCOMPARE(summary.value("Mid").toDouble(), 4.0);
    QCOMPARE(summary.value("Sum").toLongLong(), 12);
    QVERIFY(MyFunctions::ArrDiscovery({}).isEmpty());
    QCOMPARE(MyFunctions::ArrDiscovery({-3, -5}).value("Max").toLongLong(), 0);
}

void TestMyFunctions::exportFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // The name gains the prefix QX_ and the suffix .txt, and a slash, as in a season, becomes a
    // dash so the season cannot split the path.
    QTest::newRow("season with a slash") << "TSV, 2018/2019, Landesliga"
                                         << "QX_TSV, 2018-2019, Landesliga.txt";
    QTest::newRow("plain") << "Team"
                           << "QX_Team.txt";
}

void TestMyFunctions::exportFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(MyFunctions::ExportFileName(name), expected);
}

void TestMyFunctions::writeTextFileReplacesTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("export.txt");
    // The old content is longer than the new one, so any leftover tail would show in the
    // comparison below.
    QVERIFY(writeFile(path, "alter Inhalt, länger als der neue"));
    QVERIFY(MyFunctions::WriteTextFile(path, "Grün-Weiß\nZeile 2"));
    QCOMPARE(readFile(path), QString("Grün-Weiß\nZeile 2").toUtf8());
    // Only the target file remains, so nothing written on the way stays in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"export.txt"});
}

void TestMyFunctions::writeTextFileOnFullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<qint64>("room");    // bytes the disk still takes
    QTest::addColumn<qint64>("written"); // bytes of the new text
    // A short text waits in the file's buffer and fails only at the last write, on closing.
    QTest::newRow("full, short text") << qint64(0) << qint64(100);
    QTest::newRow("full, long text") << qint64(0) << qint64(200000);
    // The disk takes the first 4096 bytes, so part of the text is already written when the failure
    // comes.
    QTest::newRow("room for a part of the text") << qint64(4096) << qint64(200000);
}

void TestMyFunctions::writeTextFileOnFullDiskKeepsTheOldFile()
{
    QFETCH(qint64, room);
    QFETCH(qint64, written);
    QTemporaryDir dir;
    const QString path = dir.filePath("QX_Team.txt");
    const QByteArray old = "Abwehr 6:0\nGrün-Weiß\n";
    QVERIFY(writeFile(path, old));
    {
        // The limit lasts only for this block, so the old file is read back below with the disk
        // working normally.
        FullDisk full(room);
        QVERIFY(full.isActive());
        QVERIFY(!MyFunctions::WriteTextFile(path, QString(written, u'x')));
    }
    // A failed write leaves every byte of the old file as it was.
    QCOMPARE(readFile(path), old);
    // No temporary file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"QX_Team.txt"});
}

void TestMyFunctions::writeTextFileIntoMissingFolderFails()
{
    QTemporaryDir dir;
    // Missing folders are not created along the way, so the write fails and the first of them
    // still does not exist afterwards.
    QVERIFY(!MyFunctions::WriteTextFile(dir.filePath("kein/Ordner/datei.txt"), "neu"));
    QVERIFY(!QFileInfo::exists(dir.filePath("kein")));
}

QTEST_GUILESS_MAIN(TestMyFunctions)
#include "tst_myfunctions.moc"
