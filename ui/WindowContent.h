#pragma once

#include <QSize>

class QMainWindow;
class QWidget;

// Every window of the program is a main window with the program's menu bar over one content area named "content",
// on which its controls are placed. Sizes are those of the content: the bar's height is added to the window's.
namespace WindowContent {

enum class Background
{
    Plain,
    White
};

// Gives window the menu bar and a content area of exactly `size`; the window cannot be resized.
QWidget* fixed(QMainWindow* window, QSize size, Background background = Background::Plain);
// Gives window the menu bar and a content area of at least `minimum`; the window opens with the content at `size`.
QWidget* resizable(QMainWindow* window, QSize size, QSize minimum, Background background = Background::Plain);

} // namespace WindowContent
