#include "tools/gui/MoonPicture.h"

#include <QColor>
#include <cmath>

namespace vk::dayinfo {

namespace {

const QColor LitColour(0xF2, 0xEE, 0xD0);
const QColor DarkColour(0x3A, 0x3A, 0x44);

// Whether the point (x, y) of the unit disc is lit. For a row at height y
// the disc spans [-w, w]; the terminator is the half-ellipse x = w cos(e)
// while waxing (lit to its right) and x = -w cos(e) while waning (lit to
// its left), e being the elongation.
bool isLit(double x, double y, double cosE, bool waxing)
{
    const double w = std::sqrt(std::max(0.0, 1.0 - y * y));
    return waxing ? x >= w * cosE : x <= -w * cosE;
}

} // namespace

QImage moonPicture(const MoonPhase &phase, int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    const double cosE = std::cos(phase.elongation * M_PI / 180.0);
    const double radius = size / 2.0 - 0.5;
    const double centre = size / 2.0;
    constexpr int Samples = 4;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            int inside = 0;
            int lit = 0;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    const double x = (px + (sx + 0.5) / Samples - centre) / radius;
                    const double y = (py + (sy + 0.5) / Samples - centre) / radius;
                    if (x * x + y * y > 1.0)
                        continue;
                    ++inside;
                    if (isLit(x, y, cosE, phase.waxing))
                        ++lit;
                }
            }
            if (inside == 0)
                continue;
            const double f = double(lit) / inside;
            const int alpha = inside * 255 / (Samples * Samples);
            auto mix = [f](int a, int b) { return int(std::lround(a * f + b * (1.0 - f))); };
            img.setPixel(px, py, qRgba(mix(LitColour.red(), DarkColour.red()),
                                       mix(LitColour.green(), DarkColour.green()),
                                       mix(LitColour.blue(), DarkColour.blue()), alpha));
        }
    }
    return img;
}

} // namespace vk::dayinfo
