#pragma once

#include "shell/StartupStep.h"

#include <functional>

class QWidget;

namespace vk {

class ArchiveUi;
class MainWindow;
class TrayControl;

// Runs a step of the opening again for as long as another program holds the
// archive: a busy archive is told in Italian and is no reason to end.
void retryWhileBusy(QWidget *parent, const std::function<void()> &step);

// The start-up of the main window (FormCreate): the steps in their order,
// each with the window's own share first (the screen check, the archive
// opened, the settings applied, the stored size), then every plugged-in
// part hears it. A step that ends the program asks the window to end, and
// the steps stop there.
class StartupRunner {
public:
    StartupRunner(MainWindow &window, TrayControl &tray, ArchiveUi &archiveUi);
    void run();

private:
    void step(StartupStep s);
    void checkColourDepth();
    void applyStartTab();
    void abort();

    MainWindow &m_window;
    TrayControl &m_tray;
    ArchiveUi &m_archiveUi;
    bool m_aborted = false;
};

} // namespace vk
