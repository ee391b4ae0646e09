/*
 * Checks the text export and the shared last folder of file dialogs through RecordingDialogs. Each
 * test queues the path the next file dialog answers with, or none so that it is cancelled, then
 * calls FileExport::ExportCSV or Dialogs::openFileName. It then compares what the dialogs
 * recorded: proposed names, file types, start folders and messages.
 */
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
    void exportStartsWhereTheLastFileWasChosen();
};

void TestFileExport::exportWritesFile()
{
    RecordingDialogs dialogs;
    QTemporaryDir dir;
    const QString path = dir.filePath("export.txt");
    dialogs.answerFileDialog(path);
    QVERIFY(FileExport::ExportCSV("Grün-Weiß\nZeile 2", "TSV, 2018/2019, Landesliga"));
    // The proposed name is "QX_" plus the title with '/' turned into '-' and ".txt" appended:
    // "TSV, 2018/2019, Landesliga" becomes "QX_TSV, 2018-2019, Landesliga.txt".
    QCOMPARE(dialogs.proposedNames(), QStringList{"QX_TSV, 2018-2019, Landesliga.txt"});
    QCOMPARE(dialogs.fileTypes(), QStringList{"text/plain"});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Decoding as UTF-8 checks that the umlauts survive the write unchanged.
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
    // Both rows expect one and the same message, and the old file left as it was.
    QCOMPARE(dialogs.messages(), QStringList{"Fehler: Kann Datei nicht schreiben!"});
    QFile file(old);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("alter Inhalt"));
}

// One last folder for every file dialog: the export starts where the photo came from, and the next photo where the
// export went. A cancelled dialog changes nothing.
void TestFileExport::exportStartsWhereTheLastFileWasChosen()
{
    RecordingDialogs dialogs;
    QTemporaryDir photos;
    QTemporaryDir exports;
    const QString photo = photos.filePath("foto.png");
    const QString exported = exports.filePath("QX_Team.txt");
    dialogs.answerFileDialog(photo);
    QCOMPARE(Dialogs::openFileName("Bilder (*.jpg *.jpeg *.png)"), photo);
    QVERIFY(!FileExport::ExportCSV("Text", "Team")); // cancelled
    dialogs.answerFileDialog(exported);
    QVERIFY(FileExport::ExportCSV("Text", "Team"));
    QCOMPARE(Dialogs::openFileName("Bilder (*.jpg *.jpeg *.png)"), QString()); // cancelled
    // The first dialog starts in the home folder.
    QCOMPARE(dialogs.startFolders(), (QStringList{"", photos.path(), photos.path(), exports.path()}));
    QCOMPARE(Dialogs::lastFolder(), exports.path());
}

QTEST_GUILESS_MAIN(TestFileExport)
#include "tst_fileexport.moc"
