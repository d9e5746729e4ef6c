#pragma once

namespace vk::screeninfo {

// Colour depth of the primary screen in bits per pixel (24 or 32 on any
// modern display). Tests may force a value; 0 removes the override.
int colourDepth();
void setColourDepthOverride(int bits);

} // namespace vk::screeninfo
