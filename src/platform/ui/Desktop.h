#pragma once

#include <QString>

namespace vk {

// What the main window asks of the desktop it runs on: whether there is a
// notification area, how many colours the screen shows and the drive the
// program runs from. system() asks the real desktop; tests hand the window
// a stand-in.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual bool trayAvailable() const;
    // Bits per pixel of the primary screen.
    virtual int colourDepth() const;
    // The root of the drive holding the executable (autorun::driveOf()).
    virtual QString programDrive() const;

    static const Desktop &system();
};

} // namespace vk
