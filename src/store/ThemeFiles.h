#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vk {

// The look of the list grids: style 0 "colorate", 1 "coloratissime",
// 2 "indicatori" (ComboBox_Stile), the word of line 22 of a theme's
// Fonts.txt.
enum class GridStyle { Colorate = 0, Coloratissime = 1, Indicatori = 2 };

// "colorate" -> Colorate ...; false for any other word.
bool gridStyleFromText(const QString &text, GridStyle *style);
QString gridStyleText(GridStyle style);

// The paths and text files of the theme folders, all a theme's reader and
// writer need without a display (see appearance/ThemeFolder.h for the rest).
namespace themefolder {

inline constexpr const char *BaseTheme = "default";

// <program folder>/themes
QString root(const QString &programFolder);

// True for a name that can only mean a folder directly inside themes/.
bool isPlainName(const QString &name);

// The folder of a theme, "" when the name is not plain or the folder is a
// link or does not resolve directly inside the root. mustExist false gives
// the path of a folder still to be made (for the base theme, imports).
QString themePath(const QString &root, const QString &name, bool mustExist = true);

// The path of a file of the theme, "" when it is missing, not a plain file
// or a link. The name must be a plain file name.
QString filePath(const QString &themePath, const QString &fileName);

// Reads at most maxLines lines of a text file of a theme (single-byte text,
// CR LF or LF); a longer file is cut. Empty when the file cannot be read.
QStringList readLines(const QString &path, int maxLines = 64);
// The same for bytes already read: lines end at LF (a CR before it is
// dropped), each byte one character.
QStringList splitLines(const QByteArray &data, int maxLines = 64);
// Writes lines as single-byte text with CR LF ends.
bool writeLines(const QString &path, const QStringList &lines);

// The line of Fonts.txt (counted from 0) that holds the grid style word.
inline constexpr int StyleLine = 22;

// Writes a grid style word kept elsewhere into line 22 of the Fonts.txt of
// the theme (the base theme when the name is empty), when that line holds
// no style word of its own: a theme's own word always wins. True when the
// file was written.
bool keepStyleWord(const QString &programFolder, const QString &themeName, const QString &word);

} // namespace themefolder
} // namespace vk
