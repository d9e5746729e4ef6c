#pragma once

#include <QColor>
#include <QString>

namespace vk {

// The look of the list grids: style 0 "colorate", 1 "coloratissime",
// 2 "indicatori" (ComboBox_Stile, theme line 22).
enum class GridStyle { Colorate = 0, Coloratissime = 1, Indicatori = 2 };

// "colorate" -> Colorate ...; false for any other word.
bool gridStyleFromText(const QString &text, GridStyle *style);
QString gridStyleText(GridStyle style);

// The theme values the list grids draw with, at their defaults until a
// theme is read. One current set for the whole program: the theme loader
// fills it, the grids read it when they paint. (The theme's flags of the
// kind marks, LedBorder and LedDefaultColours, are AppState::ledBorder and
// AppState::ledDefaultColours.)
struct GridTheme {
    QColor GridTextColour{Qt::black};
    QColor TitleFontColour{Qt::black};     // title row of the grids, text of a selected row
    QColor TormentColour{Qt::blue};
    QColor AutoDeleteColour{Qt::red};
    QColor SuspendedColour{0x4F, 0x4F, 0x4F};
    GridStyle style = GridStyle::Colorate;

    static GridTheme &current();
};

// A colour moved towards white by percent (per channel: value plus percent
// times the distance to 255, divided by 100, truncated).
QColor towardsWhite(const QColor &colour, int percent);

} // namespace vk
