/*
 * Builds a window's central area: content() attaches the shared menu bar and makes the area,
 * white-filled on request, and fixed() or resizable() sizes it, installs it as the central widget
 * and sizes the window to the area plus the menu bar.
 */
#include "ui/WindowContent.h"

#include "ui/MainMenuBar.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QPalette>

namespace WindowContent {

namespace {

QWidget* content(QMainWindow* window, Background background)
{
    MainMenuBar::instance().attach(window);
    auto* area = new QWidget(window);
    area->setObjectName(QStringLiteral("content"));
    if (background == Background::White) {
        area->setAutoFillBackground(true);
        QPalette palette = area->palette();
        palette.setColor(QPalette::Window, Qt::white);
        area->setPalette(palette);
    }
    return area;
}

QSize withBar(QMainWindow* window, QSize size)
{
    // The bar attached in content() must exist first. Example: content of 400×300 with a bar
    // hinting 24 high gives a window of 400×324.
    return {size.width(), size.height() + window->menuBar()->sizeHint().height()};
}

} // namespace

QWidget* fixed(QMainWindow* window, QSize size, Background background)
{
    QWidget* area = content(window, background);
    area->setFixedSize(size);
    window->setCentralWidget(area);
    window->setFixedSize(withBar(window, size));
    return area;
}

QWidget* resizable(QMainWindow* window, QSize size, QSize minimum, Background background)
{
    QWidget* area = content(window, background);
    area->setMinimumSize(minimum);
    area->setMaximumSize(32000, 32000);
    window->setCentralWidget(area);
    window->resize(withBar(window, size));
    return area;
}

} // namespace WindowContent
