#pragma once

#include "tools/DayInfo.h"

#include <QImage>

namespace vk::dayinfo {

// The moon of a phase as the northern sky shows it: a disc, lit on the
// right while waxing and on the left while waning, the dark part in a dim
// grey, the corners transparent. Drawn pixel by pixel with 4 x 4 samples,
// so the edge and the terminator are smooth even at 32 by 32.
QImage moonPicture(const MoonPhase &phase, int size = 32);

} // namespace vk::dayinfo
