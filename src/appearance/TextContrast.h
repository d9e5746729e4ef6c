#pragma once

#include <QColor>

namespace vk {

// The colour to write with on a coloured background (a section colour on a
// tab, a title bar, a selected row, a focused field, a note box): the
// preferred colour (the theme's) when one of the two is dark and the other
// light, else white on a dark background and black on a light one. Dark
// and light split at the middle of the perceived brightness.
QColor readableTextColour(const QColor &background, const QColor &preferred = Qt::black);

// Perceived brightness of a colour (0.299 R + 0.587 G + 0.114 B), 0 for
// black to 255 for white; a colour below 128 counts as dark.
double perceivedBrightness(const QColor &colour);
bool isDarkColour(const QColor &colour);

} // namespace vk
