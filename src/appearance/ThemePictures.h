#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace vk {

// The button pictures of a theme and the controls they dress, kept as data:
// one ordered list of steps over the controls' objectNames. A step either
// sets a picture of the theme folder on its controls (when the theme holds
// it) or copies the current picture of one control to others. Later steps
// override earlier ones for the buttons they touch: window and agenda
// pictures with their copies, then the contacts, notes and to-do pictures,
// then the shared pictures (add, del, ...), then the special menu and
// donation pictures, then the one-button pictures of each section.
namespace themepictures {

struct Step {
    enum Kind { Set, Copy } kind;
    QString source;         // Set: picture base name ("add"); Copy: control name
    QStringList controls;   // the controls that take it
};

// Every step in order.
const std::vector<Step> &steps();
// The button picture names in the order the loader reads them (without the
// title-strip pictures), as file names ("vk_about.bmp", ...).
QStringList buttonPictureNames();
// Every picture name a theme may hold (113, title strip included).
QStringList allPictureNames();

// A picture up to 38 pixels wide holds one image, from 39 two side by side
// (normal, disabled). Each button decides by its own picture, so that a
// one-image picture kept from the base theme is never cut in half.
int imageCount(const QImage &picture);

// Where the pictures go. The loader asks for and sets pictures by control
// name; a control that does not exist is simply skipped by the target.
class Target {
public:
    virtual ~Target() = default;
    virtual QImage picture(const QString &control) const = 0;
    virtual void setPicture(const QString &control, const QImage &picture) = 0;
};

// Limits of a theme picture read from disk; larger ones are skipped
// without being decoded.
inline constexpr int MaxButtonWidth = 256, MaxButtonHeight = 128;
inline constexpr int MaxStripWidth = 4096, MaxStripHeight = 128;

// The picture of a theme by base name ("add"): <name>.bmp, else .png, else
// .svg, read only as a plain file inside the theme folder and only when
// its size is within the limits. Null when there is none or it is no
// picture. A button bitmap (glyph) without transparency takes its
// bottom-left pixel's colour as transparent, as flat-button glyphs do.
QImage load(const QString &themePath, const QString &name, QSize maxSize, bool glyph = true);
// The file that load() would read, "" when none.
QString fileOf(const QString &themePath, const QString &name);

// Runs the steps against the target with the pictures of the theme folder.
// Returns the number of pictures read.
int apply(const QString &themePath, Target &target);

} // namespace themepictures
} // namespace vk
