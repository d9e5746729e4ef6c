#include "platform/ui/Desktop.h"

#include "platform/gui/ScreenInfo.h"

#include <QSystemTrayIcon>

namespace vk {

bool Desktop::trayAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

int Desktop::colourDepth() const { return screeninfo::colourDepth(); }

const Desktop &Desktop::system()
{
    static const Desktop desktop;
    return desktop;
}

} // namespace vk
