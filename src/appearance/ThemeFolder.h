#pragma once

#include "store/ThemeFiles.h"

#include <QString>
#include <QStringList>

namespace vk {

// The theme folders (their paths and text files: store/ThemeFiles.h): one sub-folder of themes/ (in the writable program
// folder) per theme, named after the theme. A theme folder may come from
// anywhere and is read as untrusted input: a theme name is one plain folder
// name (no separators, no "." or ".."), a theme folder that is a link or
// resolves outside themes/ does not count, and a file of a theme is read
// only when it is a plain file directly inside its folder (a link is never
// followed).
namespace themefolder {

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

} // namespace themefolder
} // namespace vk
