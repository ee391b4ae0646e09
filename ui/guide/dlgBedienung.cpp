#include "ui/guide/dlgBedienung.h"

#include "ui/SingleInstance.h"

#include <QLabel>

namespace {
SingleInstance<dlgBedienung> g_instance;
}

dlgBedienung* dlgBedienung::instance()
{
    return g_instance.get([] { return new dlgBedienung; });
}

bool dlgBedienung::exists()
{
    return g_instance.exists();
}

dlgBedienung::dlgBedienung() : QWidget(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("dlgBedienung"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Bedienung"));
    setFixedSize(800, 640);
    auto* title = new QLabel(QStringLiteral("Kaderblick: Bedienung des Programms"), this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setGeometry(20, 20, 736, 28);
    QFont font = title->font();
    font.setPointSize(18);
    font.setBold(true);
    title->setFont(font);
}

void dlgBedienung::Show()
{
    show();
    raise();
    activateWindow();
}
