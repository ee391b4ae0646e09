#pragma once

#include <QTemporaryDir>

// The headless platform's screen is 800 by 600 pixels, smaller than the team window and narrower than any desktop
// the program is used on. Made before the application object, this gives the headless screen the size of a common
// desktop (1920 by 1080), or the size KB_TEST_SCREEN names ("1024x768"), which tools/with-openbox.sh gives its
// display too; under a real display it changes nothing.
class DesktopScreen
{
public:
    DesktopScreen();

private:
    QTemporaryDir m_folder;
};
