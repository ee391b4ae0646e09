#include "ui/UnstoredText.h"

#include "ui/Dialogs.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

bool UnstoredText::drop(QWidget& window, Subject subject, const QString& name, const QString& why)
{
    QString stay;
    QString stayButton;
    switch (subject) {
    case Subject::Player:
        stay = QStringLiteral("Bleibst Du beim Spieler");
        stayButton = QStringLiteral("Beim Spieler bleiben");
        break;
    case Subject::Team:
        stay = QStringLiteral("Bleibst Du bei der Mannschaft");
        stayButton = QStringLiteral("Bei der Mannschaft bleiben");
        break;
    }
    const QPointer<QWidget> before = QApplication::activeWindow();
    const QPointer<QWidget> asking = &window;
    const int answer = Dialogs::question(
        QStringLiteral("Deine Eingabe zu ") + name + QStringLiteral(" ist nicht gespeichert."),
        why + QStringLiteral("\n\n") + stay +
            QStringLiteral(", bleibt sie im Fenster, und die nächste Änderung speichert sie noch einmal. Verwirfst Du "
                           "sie, ist sie verloren."),
        {stayButton, QStringLiteral("Verwerfen")}, 0);
    // When the question goes, the window manager hands the keyboard to a window of its own choice (the team window
    // rather than a tool window); it goes back to where the user goes on: the asking window with the text he stays
    // with, else where he was.
    const bool dropped = answer == 1;
    QWidget* next = dropped ? before.data() : asking.data();
    if (next && next->isVisible()) {
        if (next == asking)
            next->raise();
        next->activateWindow();
    }
    return dropped;
}
