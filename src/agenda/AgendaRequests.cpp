/*
 * Gives the one process-wide AgendaRequests, built on first use.
 */
#include "agenda/AgendaRequests.h"

namespace vk {

AgendaRequests &AgendaRequests::instance()
{
    static AgendaRequests requests;
    return requests;
}

} // namespace vk
