#pragma once

namespace vk {

class MainWindow;
class Section;

// The one place where the parts of the organizer plug into the main window.
// createSection() gives the page of each tab (nullptr: a placeholder page);
// createServices() adds the parts without a page (window.addService(...)).
// Every part receives the window as its Shell.
Section *createSection(int index, MainWindow &window);
void createServices(MainWindow &window);

} // namespace vk
