#pragma once

namespace vk {

// The start-up steps of the organizer, in the order they run. Every part
// plugged into the main window hears each step and does its own share at
// that point (see StartupRunner in app/ui): the steps name moments of the
// start-up, never a part; a part does what is its own at the moment it
// needs (the contacts write their designed layout once the schema is
// built, the notes editor takes its font before the notes are read).
enum class StartupStep : int {
    ColourDepth = 1,        // warn about a screen of 256 colours or fewer
    PrivateState,           // defaults of the window's own state; work folder computed
    WorkFolderRedirect,     // Net.txt
    OpenArchive,            // the archive is open
    BuildSchema,            // tables created or upgraded
    LoadSettings,           // settings read and applied
    PurgeExpired,           // expired one-shot appointments deleted
    GroupLists,             // group lists filled
    UpgradeSettings,        // settings added by upgrades applied
    Lock,                   // lock at start
    ReadAgenda,             // day agenda read
    WindowSize,             // stored window size and state applied
    TodayCheck,             // start-up check of the current day
    ReadLists,              // the lists of every section read
    WorkFolderLabel,        // work folder shown on the options
    AlarmCounters,          // alarm counters reset, sound name shown
    Finish                  // last touches (notes panel width, side calendar font)
};

} // namespace vk
