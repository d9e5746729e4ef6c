#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vk {

// The theme folders: one sub-folder of themes/ (in the writable program
// folder) per theme, named after the theme. A theme folder may come from
// anywhere and is read as untrusted input: a theme name is one plain folder
// name (no separators, no "." or ".."), a theme folder that is a link or
// resolves outside themes/ does not count, and a file of a theme is read
// only when it is a plain file directly inside its folder (a link is never
// followed).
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

// The installed themes (sub-folders that count as themes), sorted.
QStringList list(const QString &root);

// A folder is a theme for the import when it holds both Fonts.txt and
// Colors.clr as plain files.
bool isImportable(const QString &folder);

// Copies every plain file directly inside source into the theme of that
// name (made when missing), overwriting files of the same name; links and
// sub-folders are left out. The names of the files that could not be
// copied are returned. False with a message when the target is refused.
struct ImportResult {
    bool ok = false;
    QString theme;          // the name the theme is installed under
    QStringList failed;     // files that could not be copied
    QString error;
};
ImportResult import(const QString &root, const QString &source);

// Deletes the theme's folder and what it holds (links inside are removed,
// never followed). Refuses names that are not plain or resolve elsewhere.
bool remove(const QString &root, const QString &name);

// Reads at most maxLines lines of a text file of a theme (single-byte text,
// CR LF or LF); a longer file is cut. Empty when the file cannot be read.
QStringList readLines(const QString &path, int maxLines = 64);
// The same for bytes already read: lines end at LF (a CR before it is
// dropped), each byte one character.
QStringList splitLines(const QByteArray &data, int maxLines = 64);
// Writes lines as single-byte text with CR LF ends.
bool writeLines(const QString &path, const QStringList &lines);

} // namespace themefolder
} // namespace vk
