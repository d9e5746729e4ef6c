#include "platform/gui/ScreenInfo.h"

#include <QGuiApplication>
#include <QScreen>

namespace vk::screeninfo {

namespace {
int g_override = 0;
}

int colourDepth()
{
    if (g_override > 0)
        return g_override;
    if (const QScreen *s = QGuiApplication::primaryScreen())
        return s->depth();
    return 32;
}

void setColourDepthOverride(int bits) { g_override = bits; }

} // namespace vk::screeninfo
