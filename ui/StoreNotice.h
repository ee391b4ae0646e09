#pragma once

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <utility>

// Says in the window that what the user types cannot be stored, where a message box would take the keys typed on
// while it is up: a bar just under the field, over whatever lies there, that never takes the keyboard or a click.
// It shows the latest failure while any lasts and goes once each failing field has been stored again; the text
// stays in the field, and the next change stores it whole.
class StoreNotice : public QLabel
{
    Q_OBJECT
public:
    // Under `field`, as wide as it, in the field's parent; at least `height` high, so it covers the whole row of
    // controls it lies over rather than half of their text.
    StoreNotice(QWidget* field, int height);

    // Storing `source` (a field's name) failed with `message`.
    void failed(const QString& source, const QString& message);
    // Storing `source` went through: its failure is over.
    void stored(const QString& source);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Drops the failure of `source`; whether there was one.
    bool forget(const QString& source);
    void place();
    void refresh();

    QPointer<QWidget> m_field;
    int m_height = 0;
    QList<std::pair<QString, QString>> m_failures; // oldest first
};
