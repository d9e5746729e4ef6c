/*
 * Lightens a colour: at percent 50 a channel of 100 becomes 100 + 50·155/100 = 177.
 */
#include "appearance/GridTheme.h"

namespace vk {

QColor towardsWhite(const QColor &colour, int percent)
{
    auto channel = [percent](int v) { return v + percent * (255 - v) / 100; };
    return QColor(channel(colour.red()), channel(colour.green()), channel(colour.blue()));
}

} // namespace vk
