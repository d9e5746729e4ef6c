#pragma once

namespace vk {

// Requests the reminders serve (Shell::request()).

// Run the advance check now, as its button "Controlla impegni importanti"
// does (a manual check: the notices show what they are about). The lock
// sends it after unlocking when a notice had to be held back.
struct RunAdvanceCheck {};

} // namespace vk
