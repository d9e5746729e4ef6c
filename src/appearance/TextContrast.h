#pragma once

#include <QColor>

namespace vk {

// The contrast text needs on its background to read comfortably (the
// usual 4.5:1 of accessibility guides), and the lower one a picture needs.
constexpr double ReadableContrast = 4.5;
constexpr double VisibleContrast = 3.0;

// Relative luminance of a colour (0 black, 1 white) and the contrast ratio
// of two colours (1 to 21), as accessibility guides reckon them.
double relativeLuminance(const QColor &colour);
double contrastRatio(const QColor &a, const QColor &b);

// The colour to write with on a coloured background (a section colour on a
// tab, a title bar, a selected row, a focused field, a note box): the
// preferred colour (the theme's, or the meaning of a row: red for "delete
// after its day") when it reads there; else the same hue made lighter or
// darker until it reads (pure black and white turn into each other); else
// white or black, whichever reads better.
QColor readableTextColour(const QColor &background, const QColor &preferred = Qt::black);

// Perceived brightness of a colour (0.299 R + 0.587 G + 0.114 B), 0 for
// black to 255 for white; a colour below 128 counts as dark.
double perceivedBrightness(const QColor &colour);
bool isDarkColour(const QColor &colour);

} // namespace vk
