#include "appearance/TextContrast.h"

namespace vk {

double perceivedBrightness(const QColor &colour)
{
    return 0.299 * colour.red() + 0.587 * colour.green() + 0.114 * colour.blue();
}

bool isDarkColour(const QColor &colour)
{
    return perceivedBrightness(colour) < 128.0;
}

QColor readableTextColour(const QColor &background, const QColor &preferred)
{
    const bool dark = isDarkColour(background);
    if (isDarkColour(preferred) != dark)
        return preferred;
    return dark ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace vk
