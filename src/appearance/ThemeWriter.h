#pragma once

#include "appearance/SectionColours.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace vk {

// Writing theme folders: the four text files every theme needs, and whole
// themes written by the program itself (the base theme "default" from the
// built-in look, and the dark theme shipped beside it).
namespace themewriter {

// One picture of a theme written by the program: its file, the control
// whose built-in picture it copies, and the built-in icon to use when that
// control does not exist.
struct Picture {
    QString file;       // "vk_about.bmp"
    QString control;    // "SpeedButtonAbout"
    QString icon;       // "info"
};

// The 53 pictures of the base theme in the order written; key.bmp is last,
// so that its presence marks a complete base theme.
const std::vector<Picture> &basePictures();

// Fonts.txt from the default lines and Colors.clr from the standard
// colours when missing, then Fonts.def and Colors.def as copies of them
// when missing (never overwriting).
void ensureTextFiles(const QString &themePath);

// A whole theme: the text files (fonts and colours as given, .def copies
// of both), preview.bmp, then every picture in the order given. False when
// a file could not be written (the folder is made when missing).
struct ThemeContent {
    QStringList fonts;
    SectionColours colours = SectionColours::standard();
    QImage preview;
    // Pictures in the order written: file name and image.
    std::vector<std::pair<QString, QImage>> pictures;
};
bool write(const QString &themePath, const ThemeContent &content);

// The base theme is complete when its folder holds key.bmp.
bool baseComplete(const QString &themesRoot);

} // namespace themewriter
} // namespace vk
