#pragma once

#include "appearance/ColourText.h"
#include "appearance/GridTheme.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vk {

// A theme's Fonts.txt: one value per line, lines counted from 0 (the
// header lines of the file count them the same way). Lines 1-3 title-strip
// font, size, colour; 6-8 tabs; 11-13 grids (13 is the grid text colour);
// 16 torment colour; 19 auto-delete colour; 22 grid style word; 25
// suspended colour; 28 "noborder" / else; 29 "no-default-color" / else.
struct ThemeFonts {
    QString titleFont = QStringLiteral("Arial");
    int titleSize = 11;
    ColourValue titleColour = 0;
    QString tabFont = QStringLiteral("Arial");
    int tabSize = 10;
    ColourValue tabColour = 0;
    QString gridFont = QStringLiteral("MS Sans Serif");
    int gridSize = 10;
    ColourValue gridTextColour = 0;
    ColourValue tormentColour = 0xFF0000;     // clBlue
    ColourValue autoDeleteColour = 0x0000FF;  // clRed
    ColourValue suspendedColour = 0x4F4F4F;
    std::optional<GridStyle> style = GridStyle::Colorate; // empty: the word was none of the three
    bool ledBorder = true;
    bool ledDefaultColours = true;

    // A value that could not be read (kept at its previous value).
    struct Problem {
        int line = 0;
        QString text;
    };
    QList<Problem> problems;
};

namespace themefonts {

inline constexpr int LineCount = 30;
inline constexpr int TitleMin = 6, SizeMax = 48;

// The default content of Fonts.txt (30 lines).
QStringList defaultLines();

// A short file completed in memory: fewer than 24 lines gain lines 23-25
// (empty, "SOSPESO (25)", "clGray"), then fewer than 27 gain 26-28 (empty,
// "LED (28)", "yesborder"), then fewer than 29 gain line 29
// ("yes-default-color"). Each step appends its lines after what is there.
QStringList complete(QStringList lines);

// Reads the completed lines into the values, starting from base: a colour
// that is no colour keeps base's value and is listed in problems; a size
// that is not a whole number (or lies outside 6 to 48) gives 11 (title), 10
// (tabs) or 9 (grids); an empty font name keeps base's.
ThemeFonts read(const QStringList &lines, const ThemeFonts &base = ThemeFonts());

// The 30 lines written by the theme editor.
QStringList write(const ThemeFonts &fonts);

// Line 22 of a theme's Fonts.txt set to the style word; the file is
// completed first when it is short. False when the file cannot be written.
bool writeStyleWord(const QString &path, GridStyle style);

} // namespace themefonts
} // namespace vk
