#pragma once

#include <QString>

class QPixmap;
class QWidget;

// Saves a grab of `widget` as <name>.png into the folder named by KB_SCREENSHOT_DIR, so a developer can look at
// what a GUI test showed. Without the variable nothing is written.
void saveScreenshot(QWidget* widget, const QString& name);

// The same for a grab taken earlier: a test that grabs while the disk is made full saves the picture afterwards.
void saveScreenshot(const QPixmap& picture, const QString& name);
