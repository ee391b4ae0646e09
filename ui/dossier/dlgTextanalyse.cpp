#include "ui/dossier/dlgTextanalyse.h"

#include "ui/MainMenuBar.h"
#include "ui/SingleInstance.h"

#include <QMenuBar>

namespace {
SingleInstance<dlgTextanalyse> g_instance;
}

dlgTextanalyse* dlgTextanalyse::instance(QWidget* owner)
{
    return g_instance.get([owner] { return new dlgTextanalyse(owner); });
}

bool dlgTextanalyse::exists()
{
    return g_instance.exists();
}

dlgTextanalyse::dlgTextanalyse(QWidget* owner)
    : QMainWindow(owner, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("dlgTextanalyse"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A sheet holds its window until it is closed.
    if (owner)
        setWindowModality(Qt::WindowModal);
    Layout();
}

void dlgTextanalyse::Layout()
{
    setWindowTitle(QStringLiteral("Textanalyse"));
    MainMenuBar::instance().attach(this);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, Qt::white);
    content->setPalette(palette);
    content->setFixedSize(600, 600);
    setCentralWidget(content);
    setFixedSize(600, 600 + menuBar()->sizeHint().height());
}

void dlgTextanalyse::Show()
{
    show();
    raise();
    activateWindow();
}
