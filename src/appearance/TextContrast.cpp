#include "appearance/TextContrast.h"

#include <cmath>

namespace vk {

namespace {
constexpr double ReadableDifference = 125.0;
}

double perceivedBrightness(const QColor &colour)
{
    return 0.299 * colour.red() + 0.587 * colour.green() + 0.114 * colour.blue();
}

QColor readableTextColour(const QColor &background, const QColor &preferred)
{
    const double b = perceivedBrightness(background);
    if (std::abs(perceivedBrightness(preferred) - b) >= ReadableDifference)
        return preferred;
    return 255.0 - b > b ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace vk
