// The player window's store: an edit of a person's detail stored in its column, and only in the columns it takes;
// jersey numbers read from what was typed.
#include "core/Database.h"
#include "core/SpielerStore.h"
#include "support/AnalysisFixture.h"
#include "support/SeasonRows.h"
#include "support/TempDataHome.h"

#include <QImage>
#include <QtTest>

// Each test makes a fresh data home and fixture, inserts one player named Probe by raw SQL, and
// reads back through SeasonRows what the store wrote. The jersey tests need no database.
class TestSpielerStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void storeColumns_data();
    void storeColumns();
    void storeTakesOnlyItsColumns();
    void jerseyNumbers_data();
    void jerseyNumbers();

private:
};

void TestSpielerStore::storeColumns_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QVariant>("stored"); // invalid: unchanged (NULL)

    QTest::newRow("remark as text") << "Bemerkung"
                                    << "Wirft\nlinks" << QVariant("Wirft\nlinks");
    QTest::newRow("empty remark stays a text") << "Bemerkung"
                                               << "" << QVariant("");
    QTest::newRow("main position") << "posHaupt"
                                   << "RL" << QVariant("RL");
    QTest::newRow("empty main position") << "posHaupt"
                                         << "" << QVariant("");
    QTest::newRow("position 1") << "posLA"
                                << "1" << QVariant("1");
    QTest::newRow("position 0") << "posTor"
                                << "0" << QVariant("0");
    // Linkshaender does not keep the text as typed: an empty text and "true" are both stored as 1.
    QTest::newRow("left hand from an empty text") << "Linkshaender"
                                                  << "" << QVariant("1");
    QTest::newRow("left hand from true") << "Linkshaender"
                                         << "true" << QVariant("1");
    // In a position column "2" is stored as 1, while "1" and "0" in the rows above keep their
    // digit.
    QTest::newRow("position from 2") << "posKR"
                                     << "2" << QVariant("1");
}

void TestSpielerStore::storeColumns()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QVariant, stored);
    TempDataHome home;
    AnalysisFixture fixture(PortalSim::Sis);
    QVERIFY(fixture.isOpen());
    // Only Name, Rolle and idMannschaft are given. The store's update is aimed at the id that
    // lastInsertId returns.
    QVERIFY(fixture.db().exec("INSERT INTO `tSpieler` (`Name`, `Rolle`, `idMannschaft`) VALUES ('Probe', 'S', 1)"));
    const qint64 id = fixture.db().lastInsertId();
    SpielerStore store(fixture.db());
    QCOMPARE(store.DBUpdateData(id, column, value).error, QString());
    // The value is read back by the name Probe, so this single inserted row is the one checked.
    QCOMPARE(SeasonRows::storedPlayerColumn(fixture.db(), column, "Probe"), stored);
}

void TestSpielerStore::storeTakesOnlyItsColumns()
{
    TempDataHome home;
    AnalysisFixture fixture(PortalSim::Sis);
    QVERIFY(fixture.isOpen());
    QVERIFY(fixture.db().exec("INSERT INTO `tSpieler` (`Name`, `Rolle`, `idMannschaft`) VALUES ('Probe', 'S', 1)"));
    const qint64 id = fixture.db().lastInsertId();
    SpielerStore store(fixture.db());
    // This counts every row written so far. Any write by the three calls below would raise it and
    // fail the comparison at the end.
    const qint64 changes = fixture.db().totalChanges();
    // A name outside the ten columns never reaches the statement text.
    QCOMPARE(store.DBUpdateData(id, "Name", "Anders").error, QString());
    // The column text carries a backtick and a quote. It must be turned away as an unknown column
    // and not spliced into the statement. The call still returns no error.
    QCOMPARE(store.DBUpdateData(id, "Bemerkung`='x', `Name", "Anders").error, QString());
    // Foto is a real column of the player, but not one this call takes.
    QCOMPARE(store.DBUpdateData(id, "Foto", "1").error, QString());
    QCOMPARE(fixture.db().totalChanges(), changes);
    QCOMPARE(SeasonRows::storedPlayerColumn(fixture.db(), "Name", "Probe").toString(), "Probe");
    // A value with quotes is bound, not spliced in.
    QCOMPARE(store.DBUpdateData(id, "Bemerkung", "Er sagt: 'links'; --").error, QString());
    QCOMPARE(SeasonRows::storedPlayerColumn(fixture.db(), "Bemerkung", "Probe").toString(), "Er sagt: 'links'; --");
    // No picture, no stored form: the window then stores nothing rather than an empty value.
    QCOMPARE(SpielerStore::encodeFoto(QImage()), QByteArray());
}

void TestSpielerStore::jerseyNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("number");
    QTest::newRow("number") << "10" << qint64(10);
    // Leading digits are read and the rest is cut: "7b" gives 7. A text with no leading digit,
    // like "x" or "", gives 0.
    QTest::newRow("number and letter") << "7b" << qint64(7);
    QTest::newRow("letter") << "x" << qint64(0);
    QTest::newRow("empty") << "" << qint64(0);
    // "12.9" keeps only the whole part, 12, with no rounding.
    QTest::newRow("decimal cut") << "12.9" << qint64(12);
    // A leading blank is skipped before the digits are read.
    QTest::newRow("leading blank") << " 5" << qint64(5);
}

void TestSpielerStore::jerseyNumbers()
{
    QFETCH(QString, text);
    QFETCH(qint64, number);
    // jerseyNumber is static, so no store or database is needed.
    QCOMPARE(SpielerStore::jerseyNumber(text), number);
}

QTEST_GUILESS_MAIN(TestSpielerStore)
#include "tst_spielerstore.moc"
