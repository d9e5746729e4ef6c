/*
 * Reports the primary screen's bits per pixel, or 32 with no screen.
 */
#include "platform/gui/ScreenInfo.h"

#include <QGuiApplication>
#include <QScreen>

namespace vk::screeninfo {

int colourDepth()
{
    if (const QScreen *s = QGuiApplication::primaryScreen())
        return s->depth();
    return 32;
}

} // namespace vk::screeninfo
