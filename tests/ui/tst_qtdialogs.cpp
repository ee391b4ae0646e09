#include "DesktopScreen.h"
#include "support/ChooseFile.h"
#include "support/EnvScope.h"
#include "support/Screenshot.h"
#include "support/WhenShown.h"
#include "ui/App.h"
#include "ui/Dialogs.h"
#include "ui/QtDialogs.h"
#include "ui/teamlist/wMain.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// What the desktop would be handed: every address a dialog passes on for opening.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    UrlRecorder()
    {
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~UrlRecorder() override
    {
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

// The dialog's buttons from left to right, as the user sees them.
QList<QAbstractButton*> buttonsLeftToRight(QDialog* dialog)
{
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->isVisible())
            buttons.append(button);
    std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    return buttons;
}

QStringList captions(const QList<QAbstractButton*>& buttons)
{
    QStringList texts;
    for (QAbstractButton* button : buttons)
        texts.append(button->text());
    return texts;
}

// Clicks on every tenth pixel of the text's area, so a link anywhere in it would be followed.
void clickAllOver(QTextEdit* text)
{
    QWidget* area = text->viewport();
    for (int y = 2; y < area->height(); y += 6)
        for (int x = 2; x < area->width(); x += 10)
            QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(x, y));
}

// A desktop whose style gives the toolkit's own dialog buttons ("OK", "Abbrechen") an icon, as KDE and GNOME do.
class IconButtonsStyle : public QProxyStyle
{
public:
    IconButtonsStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

const QString kHostile = QStringLiteral("2.0 <b>fett</b> <a href=\"file:///etc/passwd\">Details</a>\nZeile zwei");

} // namespace

class TestQtDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    // First: no file dialog of the session may have chosen a file before.
    void fileDialogsStartInTheFolderLastUsed();
    void fileDialogButtonsOfOneLook_data();
    void fileDialogButtonsOfOneLook();
    void outsideTextIsPlainAndInert();
    void messageIsPlainAndInert();
    void questionShowsTheCautionIcon();
    void answers_data();
    void answers();
    void buttonsInOrder_data();
    void buttonsInOrder();
    void helpKeepsEachAddressWhole();
    void longUnbrokenTextWrapsAtTheScreen_data();
    void longUnbrokenTextWrapsAtTheScreen();
    void buttonsOfOneLook_data();
    void buttonsOfOneLook();
    void standsCentredOverTheWindowActedIn_data();
    void standsCentredOverTheWindowActedIn();
    void linkWithoutBrowserGivesTheAddressToCopy();

private:
    QtDialogs m_dialogs;
    // Every test shows real dialogs and answers them from a timer: one that no step answers (a button not found, a
    // dialog that came late or in place of another) is closed after half a minute and named, so the test fails by
    // its own limit instead of waiting in that dialog for ever.
    std::optional<DialogWatch> m_watch;
};

void TestQtDialogs::initTestCase()
{
    // The program's own start installs the toolkit's German captions; the cancel button's caption comes from it.
    QVERIFY(App::installToolkitTranslation());
    Dialogs::setHandler(&m_dialogs);
}

void TestQtDialogs::init()
{
    m_watch.emplace();
}

void TestQtDialogs::cleanup()
{
    const QStringList unanswered = m_watch->closed();
    m_watch.reset();
    QVERIFY2(unanswered.isEmpty(), qPrintable("left up unanswered: " + unanswered.join("; ")));
}

// The first file dialog starts in the home folder; every later one, open or save, in the folder the last file was
// chosen in by any of them, also after a cancelled one: the export of a dossier goes where the photos came from.
void TestQtDialogs::fileDialogsStartInTheFolderLastUsed()
{
    QTemporaryDir photos;
    QTemporaryDir exports;
    QVERIFY(photos.isValid() && exports.isValid());
    const QString photoFolder = QFileInfo(photos.path()).canonicalFilePath();
    const QString exportFolder = QFileInfo(exports.path()).canonicalFilePath();
    // A file the open dialog's filter shows.
    const QString photo = photoFolder + "/foto.png";
    QFile existing(photo);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();

    QStringList started;
    QString proposed;
    // `answer`: the path to choose, or empty for "Abbrechen".
    auto ask = [&](bool save, const QString& answer) {
        whenShown([&, answer](QDialog* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            QVERIFY(files);
            started.append(QFileInfo(files->directory().absolutePath()).canonicalFilePath());
            const QStringList selected = files->selectedFiles();
            proposed = selected.isEmpty() ? QString() : QFileInfo(selected.first()).fileName();
            if (answer.isEmpty())
                QTest::keyClick(dialog, Qt::Key_Escape);
            else if (!chooseFile(dialog, answer))
                dialog->reject();
        });
        return save ? Dialogs::saveFileName("QX_Team.txt", "text/plain")
                    : Dialogs::openFileName("Bilder (*.jpg *.jpeg *.png)");
    };
    QCOMPARE(ask(false, photo), photo);
    QCOMPARE(ask(true, QString()), QString());
    QCOMPARE(proposed, "QX_Team.txt");
    QCOMPARE(ask(true, exportFolder + "/QX_Team.txt"), exportFolder + "/QX_Team.txt");
    QCOMPARE(ask(false, QString()), QString());
    const QString home = QFileInfo(QDir::homePath()).canonicalFilePath();
    QCOMPARE(started, (QStringList{home, photoFolder, photoFolder, exportFolder}));

    // A folder removed meanwhile: the home folder again.
    QVERIFY(exports.remove());
    QCOMPARE(ask(true, QString()), QString());
    QCOMPARE(started.last(), home);
}

void TestQtDialogs::fileDialogButtonsOfOneLook_data()
{
    QTest::addColumn<bool>("save");      // else the open dialog
    QTest::addColumn<bool>("overwrite"); // the chosen file exists: the save dialog asks before replacing it
    QTest::newRow("save dialog") << true << false;
    QTest::newRow("overwrite question") << true << true;
    QTest::newRow("open dialog") << false << false;
}

// The file dialogs and the save dialog's overwrite question look like the program's other dialogs, also on a desktop
// whose style gives the toolkit's buttons an icon: "Speichern", "Abbrechen", "Ja", "Nein" have none.
void TestQtDialogs::fileDialogButtonsOfOneLook()
{
    QFETCH(bool, save);
    QFETCH(bool, overwrite);
    QApplication::setStyle(new IconButtonsStyle);
    const auto fusion = qScopeGuard([] { QApplication::setStyle(QStyleFactory::create("Fusion")); });
    QTemporaryDir dir;
    const QString path = dir.filePath("QX_Team.txt");
    if (overwrite) {
        QFile existing(path);
        QVERIFY(existing.open(QIODevice::WriteOnly));
    }
    QStringList captionsShown;
    QStringList withIcon;
    auto look = [&](QDialog* dialog, const QString& name) {
        for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>()) {
            for (QAbstractButton* button : box->buttons()) {
                if (!button->isVisible())
                    continue;
                const QString caption = QString(button->text()).remove(u'&');
                captionsShown.append(caption);
                if (!button->icon().isNull())
                    withIcon.append(caption);
            }
        }
        saveScreenshot(dialog, name);
    };
    whenShown([&](QDialog* files) {
        look(files, save ? "file-dialog-save" : "file-dialog-open");
        if (overwrite) {
            const bool chosen = chooseFile(files, path, [&] {
                whenShown(
                    [&](QDialog* question) {
                        look(question, "file-dialog-overwrite");
                        QAbstractButton* no = buttonCaptioned(question, "Nein");
                        if (!no) {
                            question->reject();
                            QFAIL("the overwrite question has no \"Nein\"");
                        }
                        QTest::mouseClick(no, Qt::LeftButton);
                        QTest::keyClick(files, Qt::Key_Escape);
                    },
                    files);
            });
            if (!chosen)
                files->reject();
        } else {
            QTest::keyClick(files, Qt::Key_Escape);
        }
    });
    if (save)
        Dialogs::saveFileName("QX_Team.txt", "text/plain");
    else
        Dialogs::openFileName("Bilder (*.jpg *.jpeg *.png)");
    const QStringList expected = !save       ? QStringList{"Öffnen", "Abbrechen"}
                                 : overwrite ? QStringList{"Speichern", "Abbrechen", "Ja", "Nein"}
                                             : QStringList{"Speichern", "Abbrechen"};
    QCOMPARE(captionsShown, expected);
    QCOMPARE(withIcon, QStringList());
}

void TestQtDialogs::outsideTextIsPlainAndInert()
{
    UrlRecorder desktop;
    QString shownMessage;
    QString shownExplanation;
    whenShown([&](QDialog* dialog) {
        auto* message = dialog->findChild<QTextEdit*>("message");
        auto* explanation = dialog->findChild<QTextEdit*>("explanation");
        QVERIFY(message && explanation);
        shownMessage = message->toPlainText();
        shownExplanation = explanation->toPlainText();
        QVERIFY(explanation->isReadOnly() && !explanation->acceptRichText());
        QVERIFY(message->isReadOnly() && !message->acceptRichText());
        // Two lines as given: the line end is kept, the tags are characters.
        QVERIFY(explanation->height() >= 2 * explanation->fontMetrics().lineSpacing());
        saveScreenshot(dialog, "question-hostile-version-file");
        clickAllOver(explanation);
        clickAllOver(message);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    Dialogs::question("Es gibt eine neue <i>Version</i>", kHostile, {"OK", "Webseite besuchen"}, 0);
    QCOMPARE(shownMessage, QString("Es gibt eine neue <i>Version</i>"));
    QCOMPARE(shownExplanation, kHostile);
    QCOMPARE(desktop.opened, QList<QUrl>());
}

void TestQtDialogs::messageIsPlainAndInert()
{
    UrlRecorder desktop;
    QString shown;
    whenShown([&](QDialog* dialog) {
        for (QTextEdit* text : dialog->findChildren<QTextEdit*>()) {
            if (!text->isVisible())
                continue;
            shown = text->toPlainText();
            QVERIFY(text->isReadOnly() && !text->acceptRichText());
            clickAllOver(text);
        }
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    Dialogs::message(kHostile);
    QCOMPARE(shown, kHostile);
    QCOMPARE(desktop.opened, QList<QUrl>());
}

void TestQtDialogs::questionShowsTheCautionIcon()
{
    QImage shown;
    QImage caution;
    whenShown([&](QDialog* dialog) {
        auto* icon = dialog->findChild<QLabel*>("icon");
        QVERIFY(icon);
        QVERIFY(icon->isVisible());
        shown = icon->pixmap().toImage();
        const int size = dialog->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, dialog);
        caution = dialog->style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, dialog).pixmap(size).toImage();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    Dialogs::question("Mannschaft ' TV Grün' löschen?", "Wirklich löschen?", {"Löschen"}, 0, true);
    QVERIFY(!caution.isNull());
    QCOMPARE(shown, caution);
}

void TestQtDialogs::answers_data()
{
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("cancelButton");
    QTest::addColumn<QString>("action"); // "Escape", "close", or the caption of the button to click
    QTest::addColumn<int>("expected");

    QTest::newRow("delete: Löschen") << QStringList{"Löschen"} << true << "Löschen" << 0;
    QTest::newRow("delete: Abbrechen") << QStringList{"Löschen"} << true << "Abbrechen" << -1;
    QTest::newRow("delete: Escape means cancel") << QStringList{"Löschen"} << true << "Escape" << -1;
    QTest::newRow("delete: close button means cancel") << QStringList{"Löschen"} << true << "close" << -1;
    QTest::newRow("notice: Webseite besuchen")
        << QStringList{"OK", "Webseite besuchen"} << false << "Webseite besuchen" << 1;
    QTest::newRow("notice: Escape is the neutral OK")
        << QStringList{"OK", "Webseite besuchen"} << false << "Escape" << 0;
    QTest::newRow("notice: close button is the neutral OK")
        << QStringList{"OK", "Webseite besuchen"} << false << "close" << 0;
    QTest::newRow("help: Escape closes it") << QStringList{"OK"} << false << "Escape" << 0;
}

void TestQtDialogs::answers()
{
    QFETCH(QStringList, buttons);
    QFETCH(bool, cancelButton);
    QFETCH(QString, action);
    QFETCH(int, expected);
    bool closed = false;
    whenShown([&](QDialog* dialog) {
        if (action == "Escape") {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else if (action == "close") {
            // What the window's close button does.
            dialog->close();
        } else {
            QAbstractButton* button = buttonCaptioned(dialog, action);
            QVERIFY2(button, qPrintable(action));
            QTest::mouseClick(button, Qt::LeftButton);
        }
        closed = !dialog->isVisible();
    });
    const int answer = Dialogs::question("Frage", "Erklärung", buttons, 0, cancelButton);
    QVERIFY(closed);
    QCOMPARE(answer, expected);
}

void TestQtDialogs::buttonsInOrder_data()
{
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("cancelButton");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("defaultCaption");
    QTest::newRow("delete") << QStringList{"Löschen"} << true << QStringList{"Löschen", "Abbrechen"} << "Löschen";
    QTest::newRow("version notice") << QStringList{"OK", "Webseite besuchen"} << false
                                    << QStringList{"OK", "Webseite besuchen"} << "OK";
    QTest::newRow("help") << QStringList{"OK"} << false << QStringList{"OK"} << "OK";
}

void TestQtDialogs::buttonsInOrder()
{
    QFETCH(QStringList, buttons);
    QFETCH(bool, cancelButton);
    QFETCH(QStringList, expected);
    QFETCH(QString, defaultCaption);
    QStringList shown;
    QString shownDefault;
    whenShown([&](QDialog* dialog) {
        const QList<QAbstractButton*> visible = buttonsLeftToRight(dialog);
        shown = captions(visible);
        for (QAbstractButton* button : visible)
            if (auto* push = qobject_cast<QPushButton*>(button); push && push->isDefault())
                shownDefault = push->text();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    Dialogs::question("Frage", "Erklärung", buttons, 0, cancelButton);
    QCOMPARE(shown, expected);
    QCOMPARE(shownDefault, defaultCaption);
}

void TestQtDialogs::helpKeepsEachAddressWhole()
{
    // The help's three address forms are long lines; each stays on one line, so the explanation is exactly as many
    // lines high as it has lines, and none is cut.
    const QString help = wMain::helpText();
    const int lines = int(help.split(u'\n').size());
    int height = 0;
    int lineSpacing = 0;
    int widest = 0;
    int labelWidth = 0;
    whenShown([&](QDialog* dialog) {
        auto* explanation = dialog->findChild<QTextEdit*>("explanation");
        QVERIFY(explanation);
        height = explanation->contentsRect().height();
        lineSpacing = explanation->fontMetrics().lineSpacing();
        for (const QString& line : help.split(u'\n'))
            widest = qMax(widest, explanation->fontMetrics().horizontalAdvance(line));
        labelWidth = explanation->contentsRect().width();
        saveScreenshot(dialog, "question-help");
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    Dialogs::question("So erfasst Du neue Mannschaften", help, {"OK"}, 0);
    // On a small screen the dialog stays on it and the longest address breaks (longUnbrokenTextWrapsAtTheScreen).
    if (QGuiApplication::primaryScreen()->availableGeometry().width() < 1280)
        QSKIP("the help's longest address is wider than a small screen leaves a dialog");
    QVERIFY2(labelWidth >= widest, qPrintable(QString("%1 < %2").arg(labelWidth).arg(widest)));
    QVERIFY2(height < (lines + 1) * lineSpacing, qPrintable(QString("%1 for %2 lines").arg(height).arg(lines)));
}

void TestQtDialogs::longUnbrokenTextWrapsAtTheScreen_data()
{
    QTest::addColumn<bool>("question");
    QTest::newRow("message") << false;
    QTest::newRow("explanation of a question") << true;
}

void TestQtDialogs::longUnbrokenTextWrapsAtTheScreen()
{
    QFETCH(bool, question);
    const QString address =
        "https://hnr-handball.liga.nu/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/groupPage?championship=" +
        QString("HNR%202024/25").repeated(40) + "&group=324242";
    const QString text = "Fehler: Kann Datei nicht lesen: " + address;
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(QFontMetrics(QApplication::font()).horizontalAdvance(address) > 2 * room.width());
    QRect frame;
    QString shown;
    int height = 0;
    int lineSpacing = 0;
    whenShown([&](QDialog* dialog) {
        frame = dialog->frameGeometry();
        saveScreenshot(dialog, question ? QString("question-long-address") : QString("message-long-address"));
        if (auto* view = dialog->findChild<QTextEdit*>(question ? QString("explanation") : QString("message"))) {
            shown = view->toPlainText();
            // Nothing of it is cut off.
            const QSizeF text = view->document()->size();
            if (text.width() <= view->viewport()->width() && text.height() <= view->viewport()->height())
                height = view->height();
            lineSpacing = view->fontMetrics().lineSpacing();
        }
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    if (question)
        Dialogs::question("Seite nicht gefunden", text, {"OK"}, 0);
    else
        Dialogs::message(text);
    // The box stays on the screen and shows the whole text, on as many lines as it needs, none cut.
    QVERIFY2(room.contains(frame),
             qPrintable(QString("%1 wide on a screen %2 wide").arg(frame.width()).arg(room.width())));
    QCOMPARE(shown, text);
    QVERIFY(height >= 3 * lineSpacing);
}

void TestQtDialogs::buttonsOfOneLook_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("message") << "message";
    QTest::newRow("delete question") << "delete";
    QTest::newRow("version notice") << "notice";
}

void TestQtDialogs::buttonsOfOneLook()
{
    QFETCH(QString, kind);
    QApplication::setStyle(new IconButtonsStyle);
    QStringList withIcon;
    QStringList captionsShown;
    whenShown([&](QDialog* dialog) {
        for (QAbstractButton* button : buttonsLeftToRight(dialog)) {
            captionsShown.append(button->text());
            if (!button->icon().isNull())
                withIcon.append(button->text());
        }
        saveScreenshot(dialog, "buttons-" + kind);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    if (kind == "message")
        Dialogs::message("Fehler: Kann Datei nicht schreiben!");
    else if (kind == "delete")
        Dialogs::question("Mannschaft ' TV Grün' löschen?", "Wirklich löschen?", {"Löschen"}, 0, true);
    else
        Dialogs::question("Es gibt eine neue Version", "2.0", {"OK", "Webseite besuchen"}, 0);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QVERIFY(!captionsShown.isEmpty());
    // The toolkit's own buttons look like the program's: no icon on any.
    QCOMPARE(withIcon, QStringList());
}

void TestQtDialogs::standsCentredOverTheWindowActedIn_data()
{
    QTest::addColumn<QString>("actedIn");
    QTest::addColumn<QString>("about"); // the window the message names as its owner, "" for none
    QTest::newRow("floating window") << "floating"
                                     << "";
    QTest::newRow("main window under the floating one") << "main"
                                                        << "";
    QTest::newRow("no window open") << "none"
                                    << "";
    // A message about the main window's team belongs to it, wherever the user clicked last.
    QTest::newRow("about the main window, acted in the floating one") << "floating"
                                                                      << "main";
    // One about a window that is not shown belongs to the window acted in.
    QTest::newRow("about a hidden window") << "floating"
                                           << "hidden";
}

void TestQtDialogs::standsCentredOverTheWindowActedIn()
{
    QFETCH(QString, actedIn);
    QFETCH(QString, about);
    // A main window, and a floating window without parent over its top left part, as the player window floats over
    // the team window. The main window has the keyboard.
    QMainWindow main;
    main.setGeometry(100, 100, 1000, 700);
    QWidget floating(nullptr, Qt::Tool);
    floating.setGeometry(150, 150, 400, 300);
    main.show();
    floating.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(QTest::qWaitForWindowExposed(&floating));
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));

    // The user clicks into one of them; the window system delivers the click before the activation it causes.
    QWidget* expected = nullptr;
    if (actedIn == "floating")
        expected = &floating;
    else if (actedIn == "main")
        expected = &main;
    if (expected) {
        QTest::mouseClick(expected->windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    } else {
        floating.close();
        main.close();
        QTRY_VERIFY(!main.isVisible());
    }

    QWidget hidden;
    QWidget* named = about == "main" ? static_cast<QWidget*>(&main) : about == "hidden" ? &hidden : nullptr;
    if (about == "main")
        expected = &main;

    QWidget* owner = nullptr;
    QRect frame;
    bool onTop = false;
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint centre = expected ? expected->frameGeometry().center() : room.center();
    whenShown([&](QDialog* dialog) {
        owner = dialog->parentWidget();
        // A window manager frames the dialog after it is shown; the frame is centred once it is known.
        (void)QTest::qWaitFor([&] { return (dialog->frameGeometry().center() - centre).manhattanLength() <= 4; });
        frame = dialog->frameGeometry();
        onTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    Dialogs::message("Fehler: Kann Bild nicht lesen!", named);
    QCOMPARE(owner, expected);
    QVERIFY2((frame.center() - centre).manhattanLength() <= 4, qPrintable(QString("centre %1,%2, expected %3,%4")
                                                                              .arg(frame.center().x())
                                                                              .arg(frame.center().y())
                                                                              .arg(centre.x())
                                                                              .arg(centre.y())));
    QVERIFY(room.contains(frame));
    // Above every window of the program, also the floating one.
    QVERIFY(onTop);
}

// A machine without a web browser: the desktop cannot open the address, and the user is told so with the address on
// a line of its own, in a text he can select and copy.
void TestQtDialogs::linkWithoutBrowserGivesTheAddressToCopy()
{
    // Nothing on the search path and no browser named: nothing the toolkit could start.
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    const EnvScope path("PATH", empty.path().toLocal8Bit());
    const EnvScope browser("BROWSER", QByteArray());
    const EnvScope defaultBrowser("DEFAULT_BROWSER", QByteArray());
    const QString address = "https://hnr-handball.liga.nu/cgi-bin/WebObjects/nuLigaHBDE.woa/wa/"
                            "teamPortrait?teamtable=1857613&pageState=vorrunde&championship=HNR+18/19&group=237913";
    QString shown;
    bool selectable = false;
    whenShown([&](QDialog* dialog) {
        if (auto* message = dialog->findChild<QTextEdit*>("message")) {
            shown = message->toPlainText();
            selectable = message->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
        }
        saveScreenshot(dialog, "message-link-without-browser");
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QCOMPARE(Dialogs::openUrl(address), Dialogs::UrlOpening::Failed);
    QCOMPARE(shown.split(u'\n'), (QStringList{"Fehler: Kann Link nicht öffnen!", address}));
    QVERIFY(selectable);
}

int main(int argc, char** argv)
{
    // The help is read on a desktop, not on the headless platform's small screen.
    DesktopScreen screen;
    QApplication application(argc, argv);
    TestQtDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qtdialogs.moc"
