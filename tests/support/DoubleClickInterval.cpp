/*
 * The constructor saves the application-wide interval before replacing it, and the destructor puts
 * that saved value back.
 */
#include "support/DoubleClickInterval.h"

#include <QGuiApplication>
#include <QStyleHints>

DoubleClickInterval::DoubleClickInterval(int milliseconds)
    : m_previous(QGuiApplication::styleHints()->mouseDoubleClickInterval())
{
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(milliseconds);
}

DoubleClickInterval::~DoubleClickInterval()
{
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(m_previous);
}
