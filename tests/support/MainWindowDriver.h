#pragma once

#include "app/ui/MainWindow.h"

#include <QTest>
#include <QTimer>

namespace vk::test {

// Brings the main window forward as its start-up timers would after the
// message loop starts (TimerRitorna, then TimerAppari when it was started).
inline void comeForward(MainWindow &w)
{
    w.firstShowTick();
    if (w.appearTimer().isActive())
        w.appearTick();
}

// Brings the window forward and lets it paint: the parts then read what they
// put off until the window was up (ShellPart::windowShown()). False when the
// first paint never let them.
[[nodiscard]] inline bool comeForwardAndSettle(MainWindow &w)
{
    comeForward(w);
    return QTest::qWaitFor([&] { return w.windowShownHeard(); });
}

} // namespace vk::test
