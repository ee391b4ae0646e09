#include "WhenShown.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <algorithm>

namespace {

constexpr int kWhenShownLimitMs = 30000;

// A modal dialog as the user would name it: its kind, its title and its text.
QString described(QDialog* dialog)
{
    QStringList texts;
    for (const QTextEdit* edit : dialog->findChildren<QTextEdit*>())
        texts.append(edit->toPlainText());
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        if (label->isVisible())
            texts.append(label->text());
    texts.removeAll(QString());
    return QString::fromLatin1(dialog->metaObject()->className()) + QStringLiteral(" \"") + dialog->windowTitle() +
           QStringLiteral("\": ") + texts.join(QStringLiteral(" | "));
}

// Whether the user could answer the dialog yet: the window system shows it, and it is laid out with room for each of
// its buttons. The toolkit calls a dialog visible the moment it shows it; the window system maps it later, and under
// load the dialog has been seen a while with a button 0 pixels high, which takes no click: a step that clicked it then
// left the dialog up unanswered.
bool answerable(QDialog* dialog)
{
    const QWindow* window = dialog->windowHandle();
    if (!dialog->isVisible() || !window || !window->isExposed())
        return false;
    // A layout the dialog asked for is done now rather than after the step.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QList<QAbstractButton*> buttons = dialog->findChildren<QAbstractButton*>();
    return std::none_of(buttons.begin(), buttons.end(),
                        [](const QAbstractButton* button) { return button->isVisible() && button->rect().isEmpty(); });
}

} // namespace

void whenShown(const std::function<void(QDialog*)>& act, const QDialog* besides)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    const QPointer<const QDialog> other(besides);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(timer, &QTimer::timeout, [timer, act, other, besides, waited] {
        if (waited.hasExpired(kWhenShownLimitMs)) {
            timer->stop();
            timer->deleteLater();
            return;
        }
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
        if (!dialog || !answerable(dialog))
            return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

bool settlesCentredOn(QWidget* dialog, const QPoint& centre)
{
    // As long as a busy window manager takes, within the limit a dialog is waited for at all.
    return QTest::qWaitFor([&] { return (dialog->frameGeometry().center() - centre).manhattanLength() <= 4; },
                           kWhenShownLimitMs);
}

DialogWatch::DialogWatch(int limitMs) : m_limitMs(limitMs)
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
    m_timer.start(100);
}

void DialogWatch::look()
{
    m_up.removeIf([](const std::pair<QPointer<QDialog>, QElapsedTimer>& seen) {
        return !seen.first || !seen.first->isVisible();
    });
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (!dialog || !dialog->isVisible() || !dialog->isModal())
            continue;
        const auto seen =
            std::find_if(m_up.begin(), m_up.end(), [dialog](const auto& up) { return up.first == dialog; });
        if (seen == m_up.end()) {
            QElapsedTimer clock;
            clock.start();
            m_up.append({dialog, clock});
        } else if (seen->second.hasExpired(m_limitMs)) {
            m_closed.append(described(dialog));
            dialog->reject();
        }
    }
}
