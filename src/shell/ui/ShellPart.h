#pragma once

#include "shell/StartupStep.h"

namespace vk {

// A part of the organizer plugged into the shell (a section page or a
// service without a page, such as the alarm clock). The shell calls these
// hooks at the moments named; every hook has an empty default. Parts reach
// the shell itself through the Shell& they were given.
class ShellPart {
public:
    virtual ~ShellPart() = default;

    // One step of the start-up, in the order of StartupStep.
    virtual void startupStep(StartupStep) {}
    // LoadSettings has read the settings row: apply it to the part's controls.
    virtual void settingsLoaded() {}
    // The window comes forward for the first time (first-appearance routine).
    virtual void firstAppearance() {}
    // Once, right after the window's first paint (or at the end of a
    // start-up that leaves it in the tray): the reads a part put off so that
    // the window appears at once, such as the lists of the tabs not showing
    // and the counters. Parts hear it in tab order, then the services.
    virtual void windowShown() {}
    // The window has come forward (end of TimerAppari), e.g. to offer the
    // advance notices still owed.
    virtual void cameForward() {}
    // True while a box of the part is open that the window must not come
    // forward over (a start-up notice, the advance notices): the window
    // waits until it is closed.
    virtual bool holdsWindowBack() const { return false; }
    // The active tab changed (any tab); the index of its section.
    virtual void tabChanged(int) {}
    // The window layout was recomputed (resize).
    virtual void layoutChanged() {}
    // Read-only mode switched (Shell::setReadOnly): hide or show the part's
    // editing controls.
    virtual void readOnlyChanged(bool) {}
    // The window is about to go to the tray (the lock engages here).
    virtual void minimizingToTray() {}
    // Exit procedure, after the leave guards: ask the part's last question;
    // false keeps the program running. Parts are asked in tab order, then
    // the services.
    virtual bool confirmExit() { return true; }
};

} // namespace vk
