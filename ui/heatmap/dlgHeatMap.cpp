#include "ui/heatmap/dlgHeatMap.h"

#include "ui/MainMenuBar.h"
#include "ui/SingleInstance.h"

#include <QMenuBar>

namespace {
SingleInstance<dlgHeatMap> g_instance;
}

dlgHeatMap* dlgHeatMap::instance(QWidget* owner)
{
    return g_instance.get([owner] { return new dlgHeatMap(owner); });
}

bool dlgHeatMap::exists()
{
    return g_instance.exists();
}

dlgHeatMap::dlgHeatMap(QWidget* owner)
    : QMainWindow(owner, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("dlgHeatMap"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A sheet holds its window until it is closed.
    if (owner)
        setWindowModality(Qt::WindowModal);
    Layout();
}

void dlgHeatMap::Layout()
{
    setWindowTitle(QStringLiteral("Heat-Map der Tore"));
    MainMenuBar::instance().attach(this);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    content->setFixedSize(500, 386);
    setCentralWidget(content);
    setFixedSize(500, 386 + menuBar()->sizeHint().height());
}

void dlgHeatMap::Show()
{
    show();
    raise();
    activateWindow();
}
