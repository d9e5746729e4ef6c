#pragma once

#include "platform/ui/Desktop.h"

namespace vk::test {

// A desktop of the test's choosing for the main window: a notification
// area or none, and the screen's colour depth.
struct TestDesktop : Desktop {
    bool tray = false;
    int depth = 24;
    bool trayAvailable() const override { return tray; }
    int colourDepth() const override { return depth; }
};

} // namespace vk::test
