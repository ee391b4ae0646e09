#include "TypeAsUser.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest>

namespace {

void typeKey(QChar key)
{
    QWindow* window = QGuiApplication::focusWindow();
    QVERIFY2(window, "no window has the keyboard");
    QTest::keyClick(window, key.toLatin1());
}

} // namespace

void typeAsUser(const QString& text)
{
    qsizetype next = 0;
    // A dialog that came up takes the keys typed on; the key that brought it up waits for it to close. A window
    // system that is slow to hand the dialog the keyboard is given a while for it.
    QTimer dialogUp;
    dialogUp.setInterval(10);
    int ticks = 0;
    QObject::connect(&dialogUp, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        if (QGuiApplication::focusWindow() != dialog->windowHandle() && ++ticks < 300)
            return;
        dialog->activateWindow();
        dialogUp.stop();
        while (next < text.size())
            typeKey(text.at(next++));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    dialogUp.start();
    while (next < text.size()) {
        typeKey(text.at(next++));
        QCoreApplication::processEvents();
    }
}
