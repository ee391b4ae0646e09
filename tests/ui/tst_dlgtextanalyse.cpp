#include "core/Database.h"
#include "core/MannschaftObj.h"
#include "support/AnalysedTeamWindow.h"
#include "support/ChooseFile.h"
#include "support/FullDisk.h"
#include "support/PortalSim.h"
#include "support/Screenshot.h"
#include "support/SeasonRows.h"
#include "support/TypeAsUser.h"
#include "support/WhenShown.h"
#include "ui/ListRows.h"
#include "ui/QtDialogs.h"
#include "ui/dossier/dlgTextanalyse.h"
#include "ui/teamwindow/TeamResults.h"
#include "ui/teamwindow/wStart.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeView>
#include <QWindow>
#include <QtTest>

#include <optional>

namespace {

// The note stored in the team's row.
QString storedNote(Database& db, qint64 id)
{
    Statement query = db.prepare("SELECT `Bemerkung` FROM `tMannschaft` WHERE `id`=?");
    query.bind(1, id);
    return query.next() ? query.text("Bemerkung") : "(keine Zeile)";
}

// The team's note as the file holds it and the team window read it with the team.
bool storeNote(Database& db, const MannschaftPtr& team, const QString& text)
{
    Statement update = db.prepare("UPDATE `tMannschaft` SET `Bemerkung`=? WHERE `id`=?");
    update.bind(1, text).bind(2, team->idMeineMannschaft);
    team->Bemerkung = text;
    return update.exec();
}

void pressHeading(QTreeView* list, int column)
{
    QHeaderView* header = list->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
}

QAbstractButton* segment(dlgTextanalyse* dossier, const QString& caption)
{
    for (QAbstractButton* button : dossier->findChild<QWidget*>("sc")->findChildren<QAbstractButton*>()) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

} // namespace

class TestDlgTextanalyse : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void oneSheetOverTheTeamWindow();
    void opensWithHeadlineNoteAndEveryPlayer();
    void onePenaltyFigureWhereTheReportsGiveOne_data();
    void onePenaltyFigureWhereTheReportsGiveOne();
    void noteStoredAtEachKeystroke();
    void keysTypedUnderLastingFailureStay();
    void openingOnAFullDiskSaysNothing();
    void noteReachingNoRowReportedOnce();
    void unstoredNoteIsKeptOnLeaving_data();
    void unstoredNoteIsKeptOnLeaving();
    void segmentsRebuildTheSummary();
    void summaryInTheOrderTheListShows();
    void exportWritesTheShownDossier();
    void exportCancelledWritesNothing();
    void exportOntoFullDiskKeepsTheEarlierFile();
    void exportFailureStandsOverTheDossier_data();
    void exportFailureStandsOverTheDossier();
    void closeGlyphClosesAndNextOpeningReadsAfresh();
};

void TestDlgTextanalyse::oneSheetOverTheTeamWindow()
{
    AnalysedTeamWindow f;
    wStart* window = f.window;
    QVERIFY(window);
    dlgTextanalyse* dossier = f.openDossier();
    QVERIFY(dossier);
    QTest::mouseClick(window->pbTextAnalyse(), Qt::LeftButton);
    QCOMPARE(window->findChildren<dlgTextanalyse*>().size(), 1);
    QCOMPARE(dossier->parentWidget(), window);
    QCOMPARE(dossier->windowModality(), Qt::WindowModal);
    QCOMPARE(dossier->windowTitle(), "Textanalyse");
    QCOMPARE(dossier->centralWidget()->size(), QSize(600, 600));
    QCOMPARE(dossier->minimumSize(), dossier->maximumSize());
    QVERIFY(dossier->menuBar()->actions().size() >= 3);
    // It ends with the team window.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dlgTextanalyse::exists());
}

void TestDlgTextanalyse::opensWithHeadlineNoteAndEveryPlayer()
{
    AnalysedTeamWindow f;
    wStart* window = f.window;
    QVERIFY(window);
    QVERIFY(storeNote(*f.db, window->team(), "Abwehr 6:0"));
    const qint64 changes = f.db->totalChanges();
    dlgTextanalyse* dossier = f.openDossier();
    QVERIFY(dossier);
    QVERIFY(dossier->isVisible());
    saveScreenshot(dossier, "dlgTextanalyse");
    QCOMPARE(dossier->windowTitle(), "Textanalyse");
    QCOMPARE(dossier->lblHeadline()->text(), "TSV Musterstadt, 2024/25, Männer Oberliga Süd");
    QCOMPARE(dossier->taMannschaft()->toPlainText(), "Abwehr 6:0");
    // Showing the note is no change: nothing is written.
    QCOMPARE(f.db->totalChanges(), changes);
    // The fixture's reports name no positions; both players' figures as worked out from the fixture season.
    QCOMPARE(dossier->taSpieler()->toPlainText(),
             "[10] Jonas Müller, Position unbekannt: 3 Spiele, 18 Feldtore (Ø 6 Tore), 7m: 4/3, Verwarnung: 1, "
             "Hinausstellung: 0, D/D+B: 0\n"
             "\n"
             "[23] Lukas Schäfer, Position unbekannt: 2 Spiele, 9 Feldtore (Ø 5 Tore), 7m: 0/0, Verwarnung: 0, "
             "Hinausstellung: 3, D/D+B: 0\n");
    QVERIFY(dossier->taSpieler()->isReadOnly());
    QVERIFY(segment(dossier, "Alle")->isChecked());
    QCOMPARE(dossier->taMannschaft()->toolTip(),
             "Erfasse hier allgemeine Infos zur Mannschaft. Z. B. Auslösehandlungen, Informationen zur Spielweise und "
             "zum Umschaltverhalten. Deine Eingaben werden automatisch gespeichert.");
    QVERIFY(f.dialogs.messages().isEmpty());
}

void TestDlgTextanalyse::onePenaltyFigureWhereTheReportsGiveOne_data()
{
    QTest::addColumn<Portal>("portal");
    QTest::addColumn<QString>("kindsOfMueller"); // what follows his one figure
    QTest::addColumn<QString>("kindsOfSchaefer");
    // The program reads Handball4All's report PDFs itself, which say each penalty's kind: the kinds follow the figure.
    QTest::newRow("Handball4All") << PortalSim::H4a << " (Verwarnung: 1, Hinausstellung: 0, D/D+B: 0)"
                                  << " (Verwarnung: 0, Hinausstellung: 3, D/D+B: 0)";
    QTest::newRow("nuLiga") << PortalSim::Nuliga << ""
                            << "";
}

// Handball4All and nuLiga reports give a penalty only as a time, which the readers count in all three counters; the
// team window shows that one figure as "Strafen", and so must the dossier, or a player with three suspensions reads
// as warned and disqualified three times.
void TestDlgTextanalyse::onePenaltyFigureWhereTheReportsGiveOne()
{
    QFETCH(Portal, portal);
    AnalysedTeamWindow f(portal);
    wStart* window = f.window;
    QVERIFY(window);
    dlgTextanalyse* dossier = f.openDossier();
    QVERIFY(dossier);
    QFETCH(QString, kindsOfMueller);
    QFETCH(QString, kindsOfSchaefer);
    QCOMPARE(dossier->taSpieler()->toPlainText(),
             "[10] Müller, Jonas, Position unbekannt: 3 Spiele, 18 Feldtore (Ø 6 Tore), 7m: 4/3, Strafen: 1" +
                 kindsOfMueller +
                 "\n"
                 "\n"
                 "[23] Schäfer, Lukas, Position unbekannt: 2 Spiele, 9 Feldtore (Ø 5 Tore), 7m: 0/0, Strafen: 3" +
                 kindsOfSchaefer + "\n");
    QVERIFY(f.dialogs.messages().isEmpty());
}

void TestDlgTextanalyse::noteStoredAtEachKeystroke()
{
    AnalysedTeamWindow f;
    wStart* window = f.window;
    QVERIFY(window);
    const qint64 id = window->team()->idMeineMannschaft;
    dlgTextanalyse* dossier = f.openDossier();
    QVERIFY(dossier);
    QTextEdit* note = dossier->taMannschaft();
    note->setFocus();
    const QString typed = "6:0 Ü";
    for (qsizetype i = 0; i < typed.size(); ++i) {
        QTest::keyClicks(note, typed.mid(i, 1));
        QCOMPARE(storedNote(*f.db, id), typed.left(i + 1));
        QCOMPARE(window->team()->Bemerkung, typed.left(i + 1));
    }
    QTest::keyClick(note, Qt::Key_Return);
    QTest::keyClicks(note, "Kreis");
    QCOMPARE(storedNote(*f.db, id), "6:0 Ü\nKreis");
    // Deleting the whole note stores an empty one.
    note->selectAll();
    QTest::keyClick(note, Qt::Key_Delete);
    QCOMPARE(storedNote(*f.db, id), "");
    QCOMPARE(window->team()->Bemerkung, "");
    QVERIFY(f.dialogs.messages().isEmpty());
}

// Under a lasting database failure (a full disk) every key the user types stays in the note: the failure is said in
// the window, not in a message box that would take the keys typed on while it is up ("Abwehr" became "A"). Once the
// failure is over, the next change stores the whole text; a new failure is said again.
void TestDlgTextanalyse::keysTypedUnderLastingFailureStay()
{
    AnalysedTeamWindow f;
    wStart* window = f.window;
    QVERIFY(window);
    const qint64 id = window->team()->idMeineMannschaft;
    QVERIFY(storeNote(*f.db, window->team(), "alt"));
    dlgTextanalyse* dossier = f.openDossier();
    QVERIFY(dossier);
    // The desktop's own message boxes, which take the keyboard while they are up; one that came would be closed
    // after a while and named.
    QtDialogs desktop;
    Dialogs::setHandler(&desktop);
    const auto restore = qScopeGuard([&f] { Dialogs::setHandler(&f.dialogs); });
    DialogWatch watch;
    QVERIFY(f.db->exec("CREATE TRIGGER `fail` BEFORE UPDATE ON `tMannschaft` BEGIN SELECT RAISE(ABORT, 'gesperrt'); "
                       "END"));
    dossier->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), dossier);
    dossier->taMannschaft()->setFocus();
    dossier->taMannschaft()->moveCursor(QTextCursor::End);
    QTRY_COMPARE(QApplication::focusWidget(), dossier->taMannschaft());

    typeAsUser(" Abwehr");
    QCOMPARE(dossier->taMannschaft()->toPlainText(), "alt Abwehr");
    auto* notice = dossier->findChild<QLabel*>("storeNotice");
    QVERIFY(notice);
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(),
             "Die Änderung konnte nicht gespeichert werden: Die Datenbank hat die Änderung abgelehnt (gesperrt).");
    // It lies over the "Alle | Mit Bemerkung" segments under the note: where it shares its place with them, the user
    // sees the notice, not the segments.
    QAbstractButton* covered = segment(dossier, "Mit Bemerkung");
    const QRect shared = QRect(notice->mapTo(dossier, QPoint()), notice->size()) &
                         QRect(covered->mapTo(dossier, QPoint()), covered->size());
    QVERIFY(!shared.isEmpty());
    const QImage shown = dossier->grab().toImage();
    QCOMPARE(shown.pixelColor(shared.center() * shown.devicePixelRatio()), QColor(0xff, 0xf3, 0xcd));
    QCOMPARE(window->team()->Bemerkung, "alt");
    QCOMPARE(storedNote(*f.db, id), "alt");
    saveScreenshot(dossier, "dlgTextanalyse-store-failure");

    // The failure is over: the next key stores the whole text, and the notice goes.
    QVERIFY(f.db->exec("DROP TRIGGER `fail`"));
    typeAsUser("e");
    QCOMPARE(storedNote(*f.db, id), "alt Abwehre");
    QCOMPARE(window->team()->Bemerkung, "alt Abwehre");
    QVERIFY(!notice->isVisible());

    // A new failure is said again, and still takes no key.
    QVERIFY(f.db->exec("CREATE TRIGGER `fail` BEFORE UPDATE ON `tMannschaft` BEGIN SELECT RAISE(ABORT, 'voll'); "
                       "END"));
    typeAsUser("ln");
    QCOMPARE(dossier->taMannschaft()->toPlainText(), "alt Abwehreln");
    QCOMPARE(notice->text(),
             "Die Änderung konnte nicht gespeichert werden: Die Datenbank hat die Änderung abgelehnt (voll).");
    QVERIFY(notice->isVisible());
    QCOMPARE(storedNote(*f.db, id), "alt Abwehre");
    QCOMPARE(QApplication::activeWindow(), dossier);

    // A full disk is said in words.
    QVERIFY(f.db->exec("DROP TRIGGER `fail`"));
    {
        FullDisk full;
        QVERIFY(full.isActive());
        typeAsUser("!");
    }
    QCOMPARE(dossier->taMannschaft()->toPlainText(), "alt Abwehreln!");
    QCOMPARE(notice->text(), "Die Änderung konnte nicht gespeichert werden: Der Datenträger ist voll.");
    QCOMPARE(storedNote(*f.db, id), "alt Abwehre");
    QVERIFY2(watch.closed().isEmpty(), qPrintable("closed unanswered: " + watch.closed().join(" / ")));
}

// The dossier opened while the data file's disk is full: opening changes nothing, so it writes nothing and says no
// failure; "Alle" and "Mit Bemerkung" stand free. The first change the user makes is said.
void TestDlgTextanalyse::openingOnAFullDiskSaysNothing()
{
    AnalysedTeamWindow f;
    wStart* window = f.window;
    QVERIFY(window);
    const qint64 id = window->team()->idMeineMannschaft;
    QVERIFY(storeNote(*f.db, window->team(), "Abwehr 6:0\nKreis"));
    const qint64 changes = f.db->totalChanges();
    std::optional<FullDisk> full(std::in_place);
    QVERIFY(full->isActive());

    dlgTextanalyse* dossier = f.openDossier();
    QVERIFY(dossier);
    QVERIFY(QTest::qWaitForWindowExposed(dossier));
    QCoreApplication::processEvents();
    // Saved once the disk has room again.
    const QPixmap opened = dossier->grab();
    QCOMPARE(dossier->taMannschaft()->toPlainText(), "Abwehr 6:0\nKreis");
    auto* notice = dossier->findChild<QLabel*>("storeNotice");
    QVERIFY(notice);
    QVERIFY(!notice->isVisible());
    QCOMPARE(f.dialogs.messages(), QStringList());
    QCOMPARE(f.db->totalChanges(), changes);
    for (const QString& caption : QStringList{"Alle", "Mit Bemerkung"}) {
        QAbstractButton* shownFree = segment(dossier, caption);
        QVERIFY(shownFree && shownFree->isVisible());
    }
    // Switching the summary writes nothing either.
    QTest::mouseClick(segment(dossier, "Mit Bemerkung"), Qt::LeftButton);
    QTest::mouseClick(segment(dossier, "Alle"), Qt::LeftButton);
    QVERIFY(!notice->isVisible());

    // A change of the user's is stored, and its failure said.
    dossier->taMannschaft()->setFocus();
    dossier->taMannschaft()->moveCursor(QTextCursor::End);
    QTest::keyClicks(dossier->taMannschaft(), "!");
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), "Die Änderung konnte nicht gespeichert werden: Der Datenträger ist voll.");
    QCOMPARE(storedNote(*f.db, id), "Abwehr 6:0\nKreis");
    QCOMPARE(f.dialogs.messages(), QStringList());
    const QPixmap changed = dossier->grab();
    full.reset();
    saveScreenshot(opened, "dlgTextanalyse-opened-on-full-disk");
    saveScreenshot(changed, "dlgTextanalyse-changed-on-full-disk");
}

void TestDlgTextanalyse::noteReachingNoRowReportedOnce()
{
    AnalysedTeamWindow f;
    wStart* window = f.window;
    QVERIFY(window);
    QVERIFY(storeNote(*f.db, window->team(), "alt"));
    dlgTextanalyse* dossier = f.openDossier();
    QVERIFY(dossier);
    Statement remove = f.db->prepare("DELETE FROM `tMannschaft` WHERE `id`=?");
    remove.bind(1, window->team()->idMeineMannschaft);
    QVERIFY(remove.exec());
    QTest::keyClicks(dossier->taMannschaft(), "neu");
    // Said in the window, where it takes no key.
    auto* notice = dossier->findChild<QLabel*>("storeNotice");
    QVERIFY(notice);
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(),
             "Die Änderung konnte nicht gespeichert werden: Die Mannschaft ist nicht mehr in der Datenbank.");
    QCOMPARE(f.dialogs.messages(), QStringList());
    QCOMPARE(window->team()->Bemerkung, "alt");
}

void TestDlgTextanalyse::unstoredNoteIsKeptOnLeaving_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("roomAgain"); // the disk has room again by the time the user leaves
    QTest::newRow("the close glyph") << "glyph" << false;
    QTest::newRow("the dossier closed") << "close dossier" << false;
    QTest::newRow("the team window closed") << "close team" << false;
    QTest::newRow("the dossier closed once there is room again") << "close dossier" << true;
    QTest::newRow("the team window closed once there is room again") << "close team" << true;
}

// A team note typed while the data file's disk is full is neither lost in silence nor taken for stored: leaving the
// dossier stores it once more, and when that fails too, the user is asked, as the player window asks for a player's
// text; staying keeps the dossier, the team window and the text, dropping it leaves the team with the note stored.
void TestDlgTextanalyse::unstoredNoteIsKeptOnLeaving()
{
    QFETCH(QString, way);
    QFETCH(bool, roomAgain);
    AnalysedTeamWindow f;
    QPointer<wStart> team = f.window;
    QVERIFY(team);
    const qint64 id = team->team()->idMeineMannschaft;
    QVERIFY(storeNote(*f.db, team->team(), "alt"));
    QPointer<dlgTextanalyse> dossier = f.openDossier();
    QVERIFY(dossier);
    auto* notice = dossier->findChild<QLabel*>("storeNotice");
    QVERIFY(notice);
    const auto leave = [&] {
        if (way == "glyph")
            QTest::mouseClick(dossier->findChild<QWidget*>("Canvas2"), Qt::LeftButton, {}, QPoint(30, 3));
        else if (way == "close dossier")
            dossier->close();
        else
            team->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    std::optional<FullDisk> full(std::in_place);
    QVERIFY(full->isActive());
    dossier->taMannschaft()->setFocus();
    dossier->taMannschaft()->moveCursor(QTextCursor::End);
    QTest::keyClicks(dossier->taMannschaft(), " Abwehr");
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), "Die Änderung konnte nicht gespeichert werden: Der Datenträger ist voll.");
    QCOMPARE(team->team()->Bemerkung, "alt");

    if (roomAgain) {
        full.reset();
        leave();
        // Stored on the way out, nothing asked.
        QCOMPARE(f.dialogs.questions().size(), 0);
        QCOMPARE(storedNote(*f.db, id), "alt Abwehr");
        QVERIFY(!dossier);
        QCOMPARE(bool(team), way != "close team");
        return;
    }

    // Staying: the dossier, its text and the notice stay, and so does the team window.
    f.dialogs.answerQuestion(0);
    leave();
    QCOMPARE(f.dialogs.questions().size(), 1);
    const RecordingDialogs::Question asked = f.dialogs.questions().constFirst();
    QCOMPARE(asked.text, "Deine Eingabe zu TSV Musterstadt ist nicht gespeichert.");
    QCOMPARE(asked.explanation,
             "Die Änderung konnte nicht gespeichert werden: Der Datenträger ist voll.\n\nBleibst Du bei der "
             "Mannschaft, bleibt sie im Fenster, und die nächste Änderung speichert sie noch einmal. Verwirfst Du sie, "
             "ist sie verloren.");
    QCOMPARE(asked.buttons, (QStringList{"Bei der Mannschaft bleiben", "Verwerfen"}));
    QCOMPARE(asked.defaultButton, 0);
    QVERIFY(team && dossier);
    QVERIFY(team->isVisible());
    QVERIFY(dossier->isVisible());
    QCOMPARE(dossier->taMannschaft()->toPlainText(), "alt Abwehr");
    QVERIFY(notice->isVisible());
    QCOMPARE(f.dialogs.messages(), QStringList());

    // Dropping it: the user has been told, and the file and the team keep the note stored.
    f.dialogs.answerQuestion(1);
    leave();
    QCOMPARE(f.dialogs.questions().size(), 2);
    full.reset();
    QVERIFY(!dossier);
    QCOMPARE(bool(team), way != "close team");
    QCOMPARE(storedNote(*f.db, id), "alt");
    if (team)
        QCOMPARE(team->team()->Bemerkung, "alt");
}

void TestDlgTextanalyse::segmentsRebuildTheSummary()
{
    AnalysedTeamWindow f;
    wStart* window = f.window;
    QVERIFY(window);
    dlgTextanalyse* dossier = f.openDossier();
    QVERIFY(dossier);
    // A remark entered meanwhile (in the player window) shows at the next rebuild.
    const SpielerPtr schaefer = SeasonRows::recordNamed(window->results(), "Lukas Schäfer");
    QVERIFY(schaefer);
    QCOMPARE(window->results().storeRemark(schaefer->id, "Schnell.\nLinks stark.").error, QString());
    QTest::mouseClick(segment(dossier, "Mit Bemerkung"), Qt::LeftButton);
    QVERIFY(segment(dossier, "Mit Bemerkung")->isChecked());
    QCOMPARE(dossier->taSpieler()->toPlainText(),
             "[23] Lukas Schäfer, Position unbekannt: 2 Spiele, 9 Feldtore (Ø 5 Tore), 7m: 0/0, Verwarnung: 0, "
             "Hinausstellung: 3, D/D+B: 0\nSchnell.\nLinks stark.\n");
    QTest::mouseClick(segment(dossier, "Alle"), Qt::LeftButton);
    QCOMPARE(dossier->taSpieler()->toPlainText(),
             "[10] Jonas Müller, Position unbekannt: 3 Spiele, 18 Feldtore (Ø 6 Tore), 7m: 4/3, Verwarnung: 1, "
             "Hinausstellung: 0, D/D+B: 0\n"
             "\n"
             "[23] Lukas Schäfer, Position unbekannt: 2 Spiele, 9 Feldtore (Ø 5 Tore), 7m: 0/0, Verwarnung: 0, "
             "Hinausstellung: 3, D/D+B: 0\nSchnell.\nLinks stark.\n");
}

void TestDlgTextanalyse::summaryInTheOrderTheListShows()
{
    AnalysedTeamWindow f;
    wStart* window = f.window;
    QVERIFY(window);
    // Jersey descending puts Schäfer (23) first.
    pressHeading(window->lbErgebnisse(), 0);
    pressHeading(window->lbErgebnisse(), 0);
    QCOMPARE(ListRows::cellText(window->lbErgebnisse(), 0, 1), "Lukas Schäfer");
    dlgTextanalyse* dossier = f.openDossier();
    QVERIFY(dossier);
    QCOMPARE(dossier->taSpieler()->toPlainText(),
             "[23] Lukas Schäfer, Position unbekannt: 2 Spiele, 9 Feldtore (Ø 5 Tore), 7m: 0/0, Verwarnung: 0, "
             "Hinausstellung: 3, D/D+B: 0\n"
             "\n"
             "[10] Jonas Müller, Position unbekannt: 3 Spiele, 18 Feldtore (Ø 6 Tore), 7m: 4/3, Verwarnung: 1, "
             "Hinausstellung: 0, D/D+B: 0\n");
}

void TestDlgTextanalyse::exportWritesTheShownDossier()
{
    AnalysedTeamWindow f;
    wStart* window = f.window;
    QVERIFY(window);
    dlgTextanalyse* dossier = f.openDossier();
    QVERIFY(dossier);
    QTest::keyClicks(dossier->taMannschaft(), "Abwehr 6:0");
    QTemporaryDir dir;
    const QString path = dir.filePath("dossier.txt");
    f.dialogs.answerFileDialog(path);
    QTest::mouseClick(dossier->PushButton1(), Qt::LeftButton);
    QCOMPARE(f.dialogs.proposedNames(), QStringList{"QX_TSV Musterstadt-2024-25-Männer Oberliga Süd.txt"});
    QCOMPARE(f.dialogs.fileTypes(), QStringList{"text/plain"});
    QVERIFY(f.dialogs.messages().isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()),
             "TSV Musterstadt, 2024/25, Männer Oberliga Süd\n"
             "\n"
             "Spiele: 3/4, Spiele G/U/V: 2/0/1, Tore (Diff): 81:75 (6), Punkte: 4:2, Platz 1/4\n"
             "1 Offizielle gesamt, 2 Spieler gesamt\n"
             "Ø Anzahl Spieler Heim: 2, Auswärts: 1, Gesamt: 2\n"
             "Ø Tore Heim: 25:24, Auswärts: 31:28, Gesamt: 27:25\n"
             "Gewonnen Heim: 1/2 (50%), Auswärts: 1/1 (100%), Gesamt: 2/3 (67%)\n"
             "\n"
             "Informationen zur Mannschaft\n"
             "\n"
             "Abwehr 6:0\n"
             "\n"
             "Informationen zu den Spielern (Alle Spieler)\n"
             "\n"
             "[10] Jonas Müller, Position unbekannt: 3 Spiele, 18 Feldtore (Ø 6 Tore), 7m: 4/3, Verwarnung: 1, "
             "Hinausstellung: 0, D/D+B: 0\n"
             "\n"
             "[23] Lukas Schäfer, Position unbekannt: 2 Spiele, 9 Feldtore (Ø 5 Tore), 7m: 0/0, Verwarnung: 0, "
             "Hinausstellung: 3, D/D+B: 0\n");
    QVERIFY(dossier->isVisible());
}

void TestDlgTextanalyse::exportCancelledWritesNothing()
{
    AnalysedTeamWindow f;
    wStart* window = f.window;
    QVERIFY(window);
    dlgTextanalyse* dossier = f.openDossier();
    QVERIFY(dossier);
    QTest::mouseClick(dossier->PushButton1(), Qt::LeftButton);
    QCOMPARE(f.dialogs.messages(), QStringList{"Fehler: Kann Datei nicht schreiben!"});
    QVERIFY(dossier->isVisible());
}

void TestDlgTextanalyse::exportOntoFullDiskKeepsTheEarlierFile()
{
    AnalysedTeamWindow f;
    QVERIFY(f.window);
    dlgTextanalyse* dossier = f.openDossier();
    QVERIFY(dossier);
    QTemporaryDir dir;
    const QString path = dir.filePath("dossier.txt");
    f.dialogs.answerFileDialog(path);
    QTest::mouseClick(dossier->PushButton1(), Qt::LeftButton);
    QVERIFY(f.dialogs.messages().isEmpty());
    QFile first(path);
    QVERIFY(first.open(QIODevice::ReadOnly));
    const QByteArray earlier = first.readAll();
    first.close();
    QVERIFY(earlier.startsWith("TSV Musterstadt, 2024/25, Männer Oberliga Süd\n"));

    // The same export again, onto a disk that takes no more byte: the dossier is short enough to wait in the
    // file's buffer until the last write.
    QTest::keyClicks(dossier->taMannschaft(), "Abwehr 6:0");
    f.dialogs.answerFileDialog(path);
    {
        FullDisk full;
        QVERIFY(full.isActive());
        QTest::mouseClick(dossier->PushButton1(), Qt::LeftButton);
    }
    QCOMPARE(f.dialogs.messages(), QStringList{"Fehler: Kann Datei nicht schreiben!"});
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), earlier);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"dossier.txt"});
    QVERIFY(dossier->isVisible());
}

void TestDlgTextanalyse::exportFailureStandsOverTheDossier_data()
{
    QTest::addColumn<bool>("overwrite"); // the chosen file exists: the file dialog asks before replacing it
    QTest::newRow("new file") << false;
    QTest::newRow("replacing a file") << true;
}

// The desktop's own dialogs: the user chooses the file in the file dialog (and answers its overwrite question), the
// disk is full, and "Fehler: Kann Datei nicht schreiben!" stands centred over the dossier, the window the file dialog
// was opened from, although the file dialog and its question are gone by then.
void TestDlgTextanalyse::exportFailureStandsOverTheDossier()
{
    QFETCH(bool, overwrite);
    AnalysedTeamWindow f;
    QVERIFY(f.window);
    dlgTextanalyse* dossier = f.openDossier();
    QVERIFY(dossier);
    QtDialogs desktop;
    Dialogs::setHandler(&desktop);
    const auto restore = qScopeGuard([&f] { Dialogs::setHandler(&f.dialogs); });
    QTemporaryDir dir;
    const QString path = dir.filePath("dossier.txt");
    if (overwrite) {
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("alt\n");
    }
    dossier->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), dossier);
    // A dialog that no step answers (the file not taken, no button to replace it) is closed after a while and named,
    // and the export ends.
    DialogWatch watch;

    QString text;
    QWidget* owner = nullptr;
    QRect frame;
    QPixmap shot; // saved once the disk has room again
    bool asked = false;
    auto message = [&](QDialog* box) {
        if (auto* view = box->findChild<QTextEdit*>("message"))
            text = view->toPlainText();
        owner = box->parentWidget();
        settlesCentredOn(box, dossier->frameGeometry().center());
        frame = box->frameGeometry();
        shot = box->grab();
        QTest::keyClick(box, Qt::Key_Escape);
    };
    bool chosen = false;
    whenShown([&](QDialog* files) {
        chosen = chooseFile(files, path, [&] {
            if (overwrite) {
                whenShown(
                    [&](QDialog* question) {
                        asked = true;
                        whenShown(message, question);
                        auto* box = qobject_cast<QMessageBox*>(question);
                        QAbstractButton* yes = box ? box->button(QMessageBox::Yes) : nullptr;
                        if (yes)
                            QTest::mouseClick(yes, Qt::LeftButton);
                    },
                    files);
            } else {
                whenShown(message, files);
            }
        });
        if (!chosen)
            files->reject();
    });
    {
        FullDisk full;
        QVERIFY(full.isActive());
        QPushButton* exportButton = dossier->PushButton1();
        QTest::mouseClick(dossier->windowHandle(), Qt::LeftButton, {},
                          exportButton->mapTo(dossier, exportButton->rect().center()));
    }
    saveScreenshot(shot,
                   QString("dlgTextanalyse-export-failure-") + (overwrite ? QString("replacing") : QString("new")));
    QVERIFY2(watch.closed().isEmpty(), qPrintable("closed unanswered: " + watch.closed().join(" / ")));
    QVERIFY2(chosen, "the file dialog did not take the file");
    QCOMPARE(asked, overwrite);
    QCOMPARE(text, "Fehler: Kann Datei nicht schreiben!");
    QCOMPARE(owner, dossier);
    QVERIFY2((frame.center() - dossier->frameGeometry().center()).manhattanLength() <= 4,
             qPrintable(QString("centre %1,%2, dossier's %3,%4")
                            .arg(frame.center().x())
                            .arg(frame.center().y())
                            .arg(dossier->frameGeometry().center().x())
                            .arg(dossier->frameGeometry().center().y())));
}

void TestDlgTextanalyse::closeGlyphClosesAndNextOpeningReadsAfresh()
{
    AnalysedTeamWindow f;
    wStart* window = f.window;
    QVERIFY(window);
    dlgTextanalyse* dossier = f.openDossier();
    QVERIFY(dossier);
    QTest::keyClicks(dossier->taMannschaft(), "Manndeckung");
    QPointer<dlgTextanalyse> first = dossier;
    QTest::mouseClick(dossier->findChild<QWidget*>("Canvas2"), Qt::LeftButton, {}, QPoint(30, 3));
    QTRY_VERIFY(first.isNull());
    QVERIFY(!dlgTextanalyse::exists());
    dossier = f.openDossier();
    QVERIFY(dossier);
    QCOMPARE(dossier->taMannschaft()->toPlainText(), "Manndeckung");
    QVERIFY(segment(dossier, "Alle")->isChecked());
}

QTEST_MAIN(TestDlgTextanalyse)
#include "tst_dlgtextanalyse.moc"
