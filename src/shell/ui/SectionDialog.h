#pragma once

#include <functional>

namespace vk {

class Section;

// Runs a dialog of a section: while run() shows it the dialog wears the
// section's colour (the current section colour comes back afterwards when
// nobody changed it meanwhile); then the window layout is recomputed and
// the active tab's change handling runs again.
void runSectionDialog(Section &section, const std::function<void()> &run);

} // namespace vk
