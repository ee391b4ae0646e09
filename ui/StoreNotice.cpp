#include "ui/StoreNotice.h"

#include <QEvent>

StoreNotice::StoreNotice(QWidget* field, int height) : QLabel(field->parentWidget()), m_field(field), m_height(height)
{
    setObjectName(QStringLiteral("storeNotice"));
    // Database messages may hold "<": shown as the characters they are.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setFocusPolicy(Qt::NoFocus);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(true);
    setMargin(3);
    // The colours of a warning, readable on every palette.
    setStyleSheet(QStringLiteral("QLabel { background: #fff3cd; color: #7a1f00; border: 1px solid #d39e00; }"));
    hide();
    field->installEventFilter(this);
}

void StoreNotice::failed(const QString& source, const QString& message)
{
    // Replaced in one step: a lasting failure says itself again at every keystroke without the notice going away
    // in between.
    forget(source);
    m_failures.append({source, message});
    refresh();
}

void StoreNotice::stored(const QString& source)
{
    if (forget(source))
        refresh();
}

bool StoreNotice::forget(const QString& source)
{
    return m_failures.removeIf([&](const std::pair<QString, QString>& failure) { return failure.first == source; }) > 0;
}

bool StoreNotice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && (event->type() == QEvent::Move || event->type() == QEvent::Resize) && isVisible())
        place();
    return QLabel::eventFilter(watched, event);
}

void StoreNotice::place()
{
    if (!m_field)
        return;
    const QRect field = m_field->geometry();
    setGeometry(field.left(), field.bottom() + 3, field.width(), qMax(m_height, heightForWidth(field.width())));
    raise();
}

void StoreNotice::refresh()
{
    if (m_failures.isEmpty()) {
        hide();
        clear();
        return;
    }
    setText(m_failures.constLast().second);
    place();
    show();
}
