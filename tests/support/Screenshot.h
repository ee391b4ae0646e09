#pragma once

#include <QString>

class QWidget;

// Saves a grab of `widget` as <name>.png into the folder named by KB_SCREENSHOT_DIR, so a developer can look at
// what a GUI test showed. Without the variable nothing is written.
void saveScreenshot(QWidget* widget, const QString& name);
