#include "ui/teamlist/wMain.h"

#include "ui/MainMenuBar.h"

#include <QMenuBar>
#include <QPointer>
#include <QTreeWidget>

namespace {
QPointer<wMain> g_instance;
}

wMain* wMain::instance()
{
    if (!g_instance)
        g_instance = new wMain;
    return g_instance;
}

bool wMain::exists()
{
    return !g_instance.isNull();
}

wMain::wMain()
{
    setObjectName(QStringLiteral("wMain"));
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
}

void wMain::Layout()
{
    setWindowTitle(QStringLiteral("Quillet: Analyse von Mannschaften und Spielen"));
    MainMenuBar::instance().attach(this);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("content"));
    central->setAutoFillBackground(true);
    QPalette palette = central->palette();
    palette.setColor(QPalette::Window, Qt::white);
    central->setPalette(palette);
    central->setMinimumSize(800, 600);
    setCentralWidget(central);
    resize(1024, 768 + menuBar()->sizeHint().height());
}

void wMain::CreateControls()
{
    m_lbMannschaften = new QTreeWidget(centralWidget());
    m_lbMannschaften->setObjectName(QStringLiteral("lbMannschaften"));
    m_lbMannschaften->setGeometry(20, 82, 984, 634);
    m_lbMannschaften->setRootIsDecorated(false);
}

void wMain::Show()
{
    show();
    raise();
    activateWindow();
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}

void wMain::Event_Open()
{
    ShowMannschaften();
}

void wMain::ShowMannschaften()
{
    m_lbMannschaften->clear();
}
