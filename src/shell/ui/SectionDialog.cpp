/*
 * Shows a section's dialog with the current section switched to that section, then switches it
 * back, recomputes the layout and reruns the tab change.
 */
#include "shell/ui/SectionDialog.h"

#include "shell/ui/Section.h"

namespace vk {

void runSectionDialog(Section &section, const std::function<void()> &run)
{
    AppState &state = section.state();
    const int previous = state.currentSection();
    state.setCurrentSection(section.index());
    run();
    if (state.currentSection() == section.index())
        state.setCurrentSection(previous);
    section.shell().relayout();
    section.shell().runTabChange();
}

} // namespace vk
