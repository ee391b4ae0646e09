#include "WhenShown.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QtTest>

void whenShown(const std::function<void(QDialog*)>& act, const QDialog* besides)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    const QPointer<const QDialog> other(besides);
    QObject::connect(timer, &QTimer::timeout, [timer, act, other, besides] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || (besides && other && dialog == other))
            dialog = nullptr;
        // A dialog opened over another is looked for among the windows too: which modal window the toolkit names
        // the active one can lag behind a window manager's activation, and the wait must not end up on the older one.
        if (!dialog && besides)
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* candidate = qobject_cast<QDialog*>(window);
                    candidate && candidate->isVisible() && candidate->isModal() && (!other || candidate != other))
                    dialog = candidate;
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

bool settlesCentredOn(QWidget* dialog, const QPoint& centre)
{
    return QTest::qWaitFor([&] { return (dialog->frameGeometry().center() - centre).manhattanLength() <= 4; });
}
