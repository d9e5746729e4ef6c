#pragma once

namespace vk {

// What the main window asks of the desktop it runs on: whether there is a
// notification area, and how many colours the screen shows. system() asks
// the real desktop; tests hand the window a stand-in.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual bool trayAvailable() const;
    // Bits per pixel of the primary screen.
    virtual int colourDepth() const;

    static const Desktop &system();
};

} // namespace vk
