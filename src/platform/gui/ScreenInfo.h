#pragma once

namespace vk::screeninfo {

// Colour depth of the primary screen in bits per pixel (24 or 32 on any
// modern display; 32 without a screen).
int colourDepth();

} // namespace vk::screeninfo
