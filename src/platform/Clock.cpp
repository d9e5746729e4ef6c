#include "platform/Clock.h"

#include <QtGlobal>

namespace vk {

const SystemClock &SystemClock::instance()
{
    static const SystemClock clock;
    return clock;
}

void SystemClock::settleZoneForRun()
{
#ifdef Q_OS_UNIX
    // ":/etc/localtime" is the C library's own default named: the same zone,
    // Qt reads it as unset. An empty TZ (UTC) or a named zone stays.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
#endif
}

} // namespace vk
