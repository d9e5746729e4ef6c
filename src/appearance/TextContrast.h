#pragma once

#include <QColor>

namespace vk {

// The colour to write with on a coloured background (a section colour on a
// tab, a title bar, a selected row, a focused field, a note box): the
// preferred colour (the theme's) while it stands out from the background,
// else white or black, whichever stands out more. "Stands out" is the
// perceived brightness (0.299 R + 0.587 G + 0.114 B) differing by at least
// 125 of 255, the usual rule for readable text.
QColor readableTextColour(const QColor &background, const QColor &preferred = Qt::black);

// Perceived brightness of a colour, 0 (black) to 255 (white).
double perceivedBrightness(const QColor &colour);

} // namespace vk
