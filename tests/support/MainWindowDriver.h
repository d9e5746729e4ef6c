#pragma once

#include "app/ui/MainWindow.h"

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

} // namespace vk::test
