/*
 * Checks the plain record types, reading a person back from tSpieler with StoredPerson, the
 * picture cache and the image type lists. The database tests open a fresh data file through
 * TempDataHome and insert tSpieler rows directly with prepared statements. They then call
 * StoredPerson::read and either inspect its Result or copy it onto a SpielerObj with applyTo.
 * Photos are stored as base64Lines writes them or as SpielerStore::encodeFoto makes them, and a
 * NULL photo is expected to read back as the shared placeholder picture.
 */
#include "core/Database.h"
#include "core/MannschaftObj.h"
#include "core/Pictures.h"
#include "core/SpielObj.h"
#include "core/SpielerObj.h"
#include "core/SpielerStore.h"
#include "core/StoredPerson.h"
#include "support/TempDataHome.h"

#include <QBuffer>
#include <QtTest>

namespace {

// Base64 in lines of 76 characters, as the player window stores a photo.
QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray flat = data.toBase64();
    QByteArray lines;
    // Every line, the last included, holds up to 76 characters and ends with a newline; 100
    // encoded characters would give lines of 76 and 24.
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
    void storedPhoto_data();
    void storedPhoto();
    void storedPersonOnARecord();
    void storedPersonReportsDatabaseFailure();
    void picturesAreCachedAndMissingOnesLookedUpAgain();
    void imageTypes();
};

void TestRecords::defaults()
{
    const SpielerObj person;
    // Seven digits, one per position, all off.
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

void TestRecords::storedPhoto_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    // The tag chooses what is stored: a PNG in base64 lines, NULL, text that is no picture, or no
    // row at all.
    QTest::newRow("photo in 76-character lines") << "photo"
                                                 << "photo 60x90";
    QTest::newRow("no photo gives placeholder") << "null"
                                                << "placeholder";
    QTest::newRow("undecodable text gives none") << "garbage"
                                                 << "none";
    QTest::newRow("person not stored gives none") << "missing"
                                                  << "none";
}

// The photo of a person as the file holds it.
void TestRecords::storedPhoto()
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

    qint64 id = 0;
    if (stored != "missing") {
        Statement insert = db.prepare("INSERT INTO `tSpieler` (`id`, `Name`, `Foto`) VALUES (NULL, 'Lena Groß', ?)");
        if (stored == "photo")
            insert.bindBlob(1, base64Lines(png));
        else if (stored == "garbage")
            insert.bindBlob(1, "kein Bild");
        else
            insert.bindNull(1);
        QVERIFY(insert.exec());
        id = db.lastInsertId();
    } else {
        // An id no row was inserted under, so the read finds nothing.
        id = 4711;
    }

    const Result<StoredPerson> read = StoredPerson::read(db, id);
    const QImage& result = read.value.Foto;
    if (expected == "none") {
        QVERIFY(result.isNull());
    } else if (expected == "placeholder") {
        // The placeholder is the cached picture itself, seen by its equal cacheKey, and not a copy
        // of it.
        QCOMPARE(result.cacheKey(), Pictures::nopic80x100().cacheKey());
    } else {
        QCOMPARE(result.size(), QSize(60, 90));
        QCOMPARE(result.pixelColor(30, 45), QColor(Qt::red));
    }
    // Only a missing person counts as a failure; NULL or undecodable photos read without error.
    if (stored == "missing")
        QVERIFY(read.failedWith(Failure::Missing));
    else
        QCOMPARE(read.error, QString());
}

// Everything the file holds of a person goes onto his record: his name in the spelling the file holds under his
// role, the other name, the positions, left hand, main position, the remark with its line breaks, and the photo.
void TestRecords::storedPersonOnARecord()
{
    TempDataHome home;
    const std::unique_ptr<Database> db = TempDataHome::makeDataFile();
    QVERIFY(db);
    QImage photo(8, 10, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    Statement insert = db->prepare("INSERT INTO `tSpieler` (`Name`, `NameAlternative`, `posRL`, `posKR`, "
                                   "`Linkshaender`, `posHaupt`, `Bemerkung`, `Foto`) VALUES ('Pfäffle, Julian', "
                                   "'Jule', 1, 1, 1, 'KR', ?, ?)");
    insert.bind(1, QString("schnell\nwirft links"));
    insert.bindBlob(2, SpielerStore::encodeFoto(photo));
    QVERIFY(insert.exec());
    const qint64 id = db->lastInsertId();

    const Result<StoredPerson> read = StoredPerson::read(*db, id);
    QCOMPARE(read.error, QString());
    SpielerObj person;
    // The name carries a role prefix and another letter case; applyTo keeps the prefix and puts
    // the file's spelling after it.
    person.Name = "S|PFÄFFLE, JULIAN";
    person.Tore = 7;
    read.value.applyTo(person);
    QCOMPARE(person.Name, "S|Pfäffle, Julian");
    QCOMPARE(person.NameAlternativ, "Jule");
    // The two set flags, posRL and posKR, show as the second and sixth of the seven digits.
    QCOMPARE(person.Position, "0100010");
    QVERIFY(person.Linkshaender);
    QCOMPARE(person.posHaupt, "KR");
    QCOMPARE(person.Bemerkung, "schnell\nwirft links");
    QCOMPARE(person.Foto.size(), photo.size());
    QCOMPARE(person.Foto.pixelColor(4, 5), QColor(Qt::darkGreen));
    // The figures of his line are his line's.
    QCOMPARE(person.Tore, 7);

    // A person the user noted nothing about: no positions, no remark, the placeholder; an official stays one.
    QVERIFY(db->exec("INSERT INTO `tSpieler` (`Name`) VALUES ('Krüger, Jürgen')"));
    const Result<StoredPerson> plain = StoredPerson::read(*db, db->lastInsertId());
    QCOMPARE(plain.error, QString());
    SpielerObj official;
    official.Name = "O|Krüger, Jürgen";
    // Filled beforehand, so the test shows that applyTo overwrites position, remark and photo even
    // where the file holds nothing, instead of only filling gaps.
    official.Position = "1111111";
    official.Bemerkung = "alt";
    plain.value.applyTo(official);
    QCOMPARE(official.Name, "O|Krüger, Jürgen");
    QCOMPARE(official.Position, "0000000");
    QVERIFY(!official.Linkshaender);
    QCOMPARE(official.Bemerkung, QString());
    QCOMPARE(official.NameAlternativ, QString());
    QCOMPARE(official.Foto.cacheKey(), Pictures::nopic80x100().cacheKey());
}

void TestRecords::storedPersonReportsDatabaseFailure()
{
    TempDataHome home;
    const std::unique_ptr<Database> db = TempDataHome::makeDataFile(TempDataHome::Tables::AsMade);
    QVERIFY(db);
    // Renaming the table makes every query on tSpieler fail, so the read reports the database's
    // own message inside its error text and returns no photo.
    QVERIFY(db->exec("ALTER TABLE `tSpieler` RENAME TO `tSpielerWeg`"));
    const Result<StoredPerson> read = StoredPerson::read(*db, 1);
    QVERIFY(read.value.Foto.isNull());
    QCOMPARE(read.error,
             "Datenbankfehler (StoredPerson): Unerwarteter Fehler der Datenbank (no such table: tSpieler).");
}

void TestRecords::picturesAreCachedAndMissingOnesLookedUpAgain()
{
    // Each picture is loaded once: a second call returns the same image, seen by its cacheKey.
    for (QImage (*accessor)() :
         {&Pictures::torraum_simple, &Pictures::Close_16x16, &Pictures::nopic80x100, &Pictures::QXALogo}) {
        const QImage first = accessor();
        QVERIFY(!first.isNull());
        QCOMPARE(accessor().cacheKey(), first.cacheKey());
    }
    QCOMPARE(Pictures::torraum_simple().size(), QSize(500, 310));
    QCOMPARE(Pictures::nopic80x100().size(), QSize(80, 100));
    QCOMPARE(Pictures::Close_16x16().size(), QSize(16, 16));
    // An unknown name yields a null image, and asking again still does.
    QVERIFY(Pictures::named("GibtEsNicht").isNull());
    QVERIFY(Pictures::named("GibtEsNicht").isNull());
}

void TestRecords::imageTypes()
{
    // Each MIME type and each extension ends with a semicolon, the last included, and the dialog
    // filter lists the extensions with a leading asterisk.
    QCOMPARE(ImageTypes::All(), QString("image/jpeg;image/png;"));
    QCOMPARE(ImageTypes::JPG().extensions, QString("jpg;jpeg;"));
    QCOMPARE(ImageTypes::PNG().uti, QString("public.png"));
    QCOMPARE(ImageTypes::dialogFilter(), QString("Bilder (*.jpg *.jpeg *.png)"));
}

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
