#include "platform/Clock.h"

namespace vk {

const SystemClock &SystemClock::instance()
{
    static const SystemClock clock;
    return clock;
}

} // namespace vk
