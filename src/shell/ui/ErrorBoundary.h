#pragma once

#include "platform/ui/Messages.h"
#include "store/DbError.h"

#include <utility>

class QWidget;

namespace vk {

// The boundary between the organizer's work and Qt: a DbError never leaves
// a slot, an event handler or a model call. Slots that reach the archive run
// their work through guarded(): an engine error is shown through Messages
// (over parent) and the work stops there, leaving the last state that was
// shown; false then. Models catch on their own and report by a signal. The
// application's notify() only logs what slipped past (a fault to mend).
template <typename Work> bool guarded(QWidget *parent, Work &&work)
{
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const DbError &e) {
        Messages::error(e.message(), parent);
        return false;
    }
}

} // namespace vk
