#pragma once

namespace vk {

class MainWindow;
class Section;

// The sections of the main window, in tab order. The order is the one the
// archive keeps the section colours and the tab visibilities in
// (Settings::Tab, the colour columns): it does not change.
enum SectionIndex : int {
    SecShot = 0,
    SecYear = 1,
    SecMonth = 2,
    SecWeek = 3,
    SecToday = 4,
    SecContacts = 5,
    SecNotes = 6,
    SecToDo = 7,
    SecSetup = 8,
    SectionTotal = 9
};

// The names the window gives a section's place: the tab page, its caption,
// the coloured frame around the section and its entry in the tray menu.
struct SectionPlace {
    const char *tab;
    const char *caption;
    const char *frame;
    const char *trayEntry;
};
const SectionPlace &sectionPlace(int index);

// The one place where the parts of the organizer plug into the main window.
// createSection() gives the page of each tab (nullptr: a placeholder page);
// createServices() adds the parts without a page (window.addService(...)).
// Every part receives the window as its Shell.
Section *createSection(int index, MainWindow &window);
void createServices(MainWindow &window);

} // namespace vk
