#include "support/RecordingDialogs.h"
#include "ui/FileExport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestFileExport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exportWritesFile();
    void exportCancelledOrUnwritable_data();
    void exportCancelledOrUnwritable();
};

void TestFileExport::exportWritesFile()
{
    RecordingDialogs dialogs;
    QTemporaryDir dir;
    const QString path = dir.filePath("export.txt");
    dialogs.answerFileDialog(path);
    QVERIFY(FileExport::ExportCSV("Grün-Weiß\nZeile 2", "TSV, 2018/2019, Landesliga"));
    QCOMPARE(dialogs.proposedNames(), QStringList{"QX_TSV, 2018-2019, Landesliga.txt"});
    QCOMPARE(dialogs.fileTypes(), QStringList{"text/plain"});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), QString("Grün-Weiß\nZeile 2"));
    QVERIFY(dialogs.messages().isEmpty());
}

void TestFileExport::exportCancelledOrUnwritable_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("dialog cancelled") << true;
    QTest::newRow("folder not writable") << false;
}

void TestFileExport::exportCancelledOrUnwritable()
{
    QFETCH(bool, cancel);
    RecordingDialogs dialogs;
    QTemporaryDir dir;
    const QString old = dir.filePath("alt.txt");
    {
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("alter Inhalt");
    }
    if (!cancel)
        dialogs.answerFileDialog(dir.filePath("kein/Ordner/datei.txt"));
    QVERIFY(!FileExport::ExportCSV("neu", "Team"));
    QCOMPARE(dialogs.messages(), QStringList{"Fehler: Kann Datei nicht schreiben!"});
    QFile file(old);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("alter Inhalt"));
}

QTEST_GUILESS_MAIN(TestFileExport)
#include "tst_fileexport.moc"
