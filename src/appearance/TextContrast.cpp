/*
 * Measures colour brightness and contrast and picks text colours that read on a background.
 * readableTextColour keeps the preferred colour when its contrast ratio reaches ReadableContrast.
 * Otherwise it moves that colour's HSL lightness one percent at a time towards the better of white
 * and black. If no step reaches the ratio, it returns that plain extreme.
 */
#include "appearance/TextContrast.h"

#include <QtMath>

namespace vk {

double perceivedBrightness(const QColor &colour)
{
    return 0.299 * colour.red() + 0.587 * colour.green() + 0.114 * colour.blue();
}

bool isDarkColour(const QColor &colour)
{
    return perceivedBrightness(colour) < 128.0;
}

double relativeLuminance(const QColor &colour)
{
    auto channel = [](int v) {
        const double c = v / 255.0;
        // Each channel is linearised before weighting; white gives 1 and black 0, so white on
        // black gives (1+0.05)/(0+0.05) = 21.
        return c <= 0.03928 ? c / 12.92 : qPow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The brighter luminance always goes on top, so the order of the arguments does not matter.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor readableTextColour(const QColor &background, const QColor &preferred)
{
    const QColor bg = background.toRgb();
    const QColor white(Qt::white), black(Qt::black);
    // An invalid preferred colour is treated as black.
    const QColor pref = preferred.isValid() ? preferred.toRgb() : black;
    if (contrastRatio(pref, bg) >= ReadableContrast)
        return pref;
    const QColor better = contrastRatio(white, bg) >= contrastRatio(black, bg) ? white : black;
    // Pure black or white skips the lightness search and returns whichever of the two reads
    // better.
    if (pref == white || pref == black)
        return better;
    // The nearest lightness of the same hue that reads: lighter on a dark
    // background, darker on a light one.
    const bool lighter = better == white;
    float h = 0, s = 0, l = 0;
    pref.getHslF(&h, &s, &l);
    for (int step = 1; step <= 100; ++step) {
        const float candidate = lighter ? qMin(1.0f, l + step / 100.0f) : qMax(0.0f, l - step / 100.0f);
        const QColor hsl = QColor::fromHslF(h, s, candidate);
        const QColor c(hsl.red(), hsl.green(), hsl.blue()); // plain 8-bit channels
        if (contrastRatio(c, bg) >= ReadableContrast)
            return c;
    }
    // Reached when even full lightness or darkness of that hue misses 4.5:1.
    return better;
}

} // namespace vk
