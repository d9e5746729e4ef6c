#pragma once

namespace vk {

// Requests the reminders serve (Shell::request()).

// Run the advance check now, as its button "Controlla impegni importanti"
// does (a manual check: the notices show what they are about).
struct RunAdvanceCheck {};

// The window was unlocked: a notice held back while it was locked is shown
// now (the reminders run the advance check when one waits).
struct ShowHeldBackNotices {};

} // namespace vk
