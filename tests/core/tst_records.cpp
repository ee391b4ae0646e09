#include "core/Database.h"
#include "core/MannschaftObj.h"
#include "core/Pictures.h"
#include "core/SpielObj.h"
#include "core/SpielerObj.h"
#include "support/TempDataHome.h"

#include <QBuffer>
#include <QtTest>

namespace {

// Base64 in lines of 76 characters, as the player window stores a photo.
QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray flat = data.toBase64();
    QByteArray lines;
    for (qsizetype i = 0; i < flat.size(); i += 76)
        lines += flat.mid(i, 76) + '\n';
    return lines;
}

} // namespace

class TestRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaults();
    void getFoto_data();
    void getFoto();
    void getFotoReportsDatabaseFailure();
    void picturesAreCachedAndMissingOnesLookedUpAgain();
    void imageTypes();
};

void TestRecords::defaults()
{
    const SpielerObj person;
    QCOMPARE(person.Position, QString("0000000"));
    QCOMPARE(person.AnzSpiele, 0);
    QCOMPARE(person.Linkshaender, false);
    QVERIFY(person.Foto.isNull());
    const MannschaftObj team;
    QVERIFY(team.Alle.isEmpty());
    QCOMPARE(team.idSportsystem, 0);
    QCOMPARE(team.SaisonIsFinished, false);
    const SpielObj game;
    QCOMPARE(game.id, 0);
    QVERIFY(game.Ergebnis.isEmpty());
    QCOMPARE(game.SpielGewonnen + game.SpielVerloren + game.SpielUnentschieden, 0);

    // Shared ownership: a change through one holder is seen by all.
    auto shared = std::make_shared<MannschaftObj>();
    auto other = shared;
    other->Bemerkung = "Notiz";
    QCOMPARE(shared->Bemerkung, QString("Notiz"));
}

void TestRecords::getFoto_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("photo in 76-character lines") << "photo"
                                                 << "photo 60x90";
    QTest::newRow("no photo gives placeholder") << "null"
                                                << "placeholder";
    QTest::newRow("undecodable text gives none") << "garbage"
                                                 << "none";
    QTest::newRow("person not stored gives none") << "missing"
                                                  << "none";
}

void TestRecords::getFoto()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    TempDataHome home;
    const std::unique_ptr<Database> opened = TempDataHome::makeDataFile();
    QVERIFY(opened);
    Database& db = *opened;

    QImage photo(60, 90, QImage::Format_RGB32);
    photo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");

    SpielerObj person;
    if (stored != "missing") {
        Statement insert = db.prepare("INSERT INTO `tSpieler` (`id`, `Name`, `Foto`) VALUES (NULL, 'Lena Groß', ?)");
        if (stored == "photo")
            insert.bindBlob(1, base64Lines(png));
        else if (stored == "garbage")
            insert.bindBlob(1, "kein Bild");
        else
            insert.bindNull(1);
        QVERIFY(insert.exec());
        person.id = db.lastInsertId();
    } else {
        person.id = 4711;
    }

    const Result<QImage> read = person.GetFoto(db);
    const QImage& result = read.value;
    if (expected == "none") {
        QVERIFY(result.isNull());
    } else if (expected == "placeholder") {
        QCOMPARE(result.cacheKey(), Pictures::nopic80x100().cacheKey());
    } else {
        QCOMPARE(result.size(), QSize(60, 90));
        QCOMPARE(result.pixelColor(30, 45), QColor(Qt::red));
    }
    QCOMPARE(read.error, QString());
}

void TestRecords::getFotoReportsDatabaseFailure()
{
    TempDataHome home;
    const std::unique_ptr<Database> db = TempDataHome::makeDataFile(TempDataHome::Tables::AsMade);
    QVERIFY(db);
    QVERIFY(db->exec("ALTER TABLE `tSpieler` RENAME TO `tSpielerWeg`"));
    SpielerObj person;
    person.id = 1;
    const Result<QImage> read = person.GetFoto(*db);
    QVERIFY(read.value.isNull());
    QCOMPARE(read.error, "Datenbankfehler: no such table: tSpieler");
}

void TestRecords::picturesAreCachedAndMissingOnesLookedUpAgain()
{
    for (QImage (*accessor)() :
         {&Pictures::torraum_simple, &Pictures::Close_16x16, &Pictures::nopic80x100, &Pictures::QXALogo}) {
        const QImage first = accessor();
        QVERIFY(!first.isNull());
        QCOMPARE(accessor().cacheKey(), first.cacheKey());
    }
    QCOMPARE(Pictures::torraum_simple().size(), QSize(500, 310));
    QCOMPARE(Pictures::nopic80x100().size(), QSize(80, 100));
    QCOMPARE(Pictures::Close_16x16().size(), QSize(16, 16));
    QVERIFY(Pictures::named("GibtEsNicht").isNull());
    QVERIFY(Pictures::named("GibtEsNicht").isNull());
}

void TestRecords::imageTypes()
{
    QCOMPARE(ImageTypes::All(), QString("image/jpeg;image/png;"));
    QCOMPARE(ImageTypes::JPG().extensions, QString("jpg;jpeg;"));
    QCOMPARE(ImageTypes::PNG().uti, QString("public.png"));
    QCOMPARE(ImageTypes::dialogFilter(), QString("Bilder (*.jpg *.jpeg *.png)"));
}

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
