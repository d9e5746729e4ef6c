#pragma once

#include "store/ThemeFiles.h"

#include <QColor>
#include <QString>

namespace vk {

// The theme values the list grids draw with, at their defaults until a
// theme is read. The window's shared state holds the set in use
// (AppState::gridTheme()): the theme loader fills it, the grids read it
// when they paint. (The theme's flags of the
// kind marks, LedBorder and LedDefaultColours, are AppState::ledBorder and
// AppState::ledDefaultColours.)
struct GridTheme {
    QColor GridTextColour{Qt::black};
    QColor TitleFontColour{Qt::black};     // title row of the grids, text of a selected row
    QColor TormentColour{Qt::blue};
    QColor AutoDeleteColour{Qt::red};
    QColor SuspendedColour{0x4F, 0x4F, 0x4F};
    GridStyle style = GridStyle::Colorate;
};

// A colour moved towards white by percent (per channel: value plus percent
// times the distance to 255, divided by 100, truncated).
QColor towardsWhite(const QColor &colour, int percent);

} // namespace vk
