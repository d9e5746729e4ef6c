#pragma once

#include <QIcon>

namespace vk {

class AppState;

// The 16 x 16 square that stands for a section in menus: filled with the
// section's colour (or its standard colour when the theme asks for the
// standard squares), outlined in black when the theme asks for a border,
// else in the button-face colour.
QIcon sectionSquare(const AppState &state, int index);

} // namespace vk
