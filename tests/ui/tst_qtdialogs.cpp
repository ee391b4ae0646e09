#include "support/DesktopScreen.h"
#include "support/Screenshot.h"
#include "ui/App.h"
#include "ui/Dialogs.h"
#include "ui/QtDialogs.h"
#include "ui/teamlist/wMain.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>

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

// Runs `act` on the modal dialog once it is up, while the call that showed it waits in the dialog's own loop.
void whenShown(const std::function<void(QDialog*)>& act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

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

QAbstractButton* buttonCaptioned(QDialog* dialog, const QString& caption)
{
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->text() == caption)
            return button;
    return nullptr;
}

// Clicks on every tenth pixel of the label's text area, so a link anywhere in it would be followed.
void clickAllOver(QLabel* label)
{
    for (int y = 2; y < label->height(); y += 6)
        for (int x = 2; x < label->width(); x += 10)
            QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(x, y));
}

const QString kHostile = QStringLiteral("2.0 <b>fett</b> <a href=\"file:///etc/passwd\">Details</a>\nZeile zwei");

} // namespace

class TestQtDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void outsideTextIsPlainAndInert();
    void messageIsPlainAndInert();
    void questionShowsTheCautionIcon();
    void answers_data();
    void answers();
    void buttonsInOrder_data();
    void buttonsInOrder();
    void helpKeepsEachAddressWhole();

private:
    QtDialogs m_dialogs;
};

void TestQtDialogs::initTestCase()
{
    // The program's own start installs the toolkit's German captions; the cancel button's caption comes from it.
    QVERIFY(App::installToolkitTranslation());
    Dialogs::setHandler(&m_dialogs);
}

void TestQtDialogs::outsideTextIsPlainAndInert()
{
    UrlRecorder desktop;
    QString shownMessage;
    QString shownExplanation;
    whenShown([&](QDialog* dialog) {
        auto* message = dialog->findChild<QLabel*>("message");
        auto* explanation = dialog->findChild<QLabel*>("explanation");
        QVERIFY(message && explanation);
        shownMessage = message->text();
        shownExplanation = explanation->text();
        QCOMPARE(explanation->textFormat(), Qt::PlainText);
        QCOMPARE(message->textFormat(), Qt::PlainText);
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
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->text().isEmpty())
                continue;
            shown = label->text();
            QCOMPARE(label->textFormat(), Qt::PlainText);
            clickAllOver(label);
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
        auto* explanation = dialog->findChild<QLabel*>("explanation");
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
    QVERIFY2(labelWidth >= widest, qPrintable(QString("%1 < %2").arg(labelWidth).arg(widest)));
    QVERIFY2(height < (lines + 1) * lineSpacing, qPrintable(QString("%1 for %2 lines").arg(height).arg(lines)));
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
