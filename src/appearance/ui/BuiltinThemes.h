#pragma once

#include "appearance/ThemeWriter.h"

class QWidget;

namespace vk::builtinthemes {

// The base theme from the built-in look: each picture is the built-in
// picture of its button in the window (rendered at the button's icon size),
// or the built-in icon at 24 pixels where the window has no such button.
// Bitmaps keep no transparency: pictures are laid on the button-face grey,
// which the loader takes as transparent again (bottom-left pixel).
themewriter::ThemeContent base(const QWidget *window);

// The dark theme shipped with the program: deep section colours, light
// pictures on a dark ground, a dark title strip, light title and tab text.
themewriter::ThemeContent dark();

} // namespace vk::builtinthemes
