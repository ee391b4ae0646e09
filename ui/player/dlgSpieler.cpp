#include "ui/player/dlgSpieler.h"

#include "ui/MainMenuBar.h"
#include "ui/SingleInstance.h"

#include <QCloseEvent>
#include <QMenuBar>

namespace {
SingleInstance<dlgSpieler> g_instance;
}

dlgSpieler* dlgSpieler::instance(QWidget* owner)
{
    return g_instance.get([owner] { return new dlgSpieler(owner); });
}

bool dlgSpieler::exists()
{
    return g_instance.exists();
}

dlgSpieler::dlgSpieler(QWidget* owner)
    : QMainWindow(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("dlgSpieler"));
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
}

void dlgSpieler::Layout()
{
    setWindowTitle(QStringLiteral("Spieler-Informationen"));
    MainMenuBar::instance().attach(this);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    content->setMinimumSize(64, 64);
    content->setMaximumSize(32000, 32000);
    setCentralWidget(content);
    resize(601, 598 + menuBar()->sizeHint().height());
}

void dlgSpieler::Show()
{
    if (!isVisible() && parentWidget()) {
        // Placed over the window that opened it.
        const QRect owner = parentWidget()->window()->frameGeometry();
        move(owner.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    activateWindow();
}

void dlgSpieler::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        Q_EMIT closed();
}
