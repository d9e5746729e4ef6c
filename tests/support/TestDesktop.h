#pragma once

#include "platform/ui/Desktop.h"

namespace vk::test {

// A desktop of the test's choosing for the main window: a notification
// area or none, the screen's colour depth and the drive the program runs
// from (the real one while empty).
struct TestDesktop : Desktop {
    bool tray = false;
    int depth = 24;
    QString drive;
    bool trayAvailable() const override { return tray; }
    int colourDepth() const override { return depth; }
    QString programDrive() const override { return drive.isEmpty() ? Desktop::programDrive() : drive; }
};

} // namespace vk::test
