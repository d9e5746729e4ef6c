#pragma once

#include <QString>

namespace vk {

// What the rest of the organizer asks of the address book ("Contatti"), as
// typed requests handed through the shell (Shell::request()). The contacts
// section serves them; every request is handled at once: when the call
// returns, a dialog it opened has closed.

// Follows a contact link: the "Ricerca" of an appointment (day agenda,
// Edit_Ricerca of the appointment dialogs) or of a to-do item. Send it with
// Shell::request(); the contacts section decides itself whether it comes
// forward. The search field goes back to "Nome/Società", the group filter
// is cleared and text becomes the search text; then, by what is listed:
//  - no contact by name or company: the search text is cleared and text
//    becomes the group filter instead (the link names a group); the
//    contacts tab comes forward on that group;
//  - exactly one contact: its modify dialog opens over the current tab;
//    afterwards the contacts list is read again;
//  - several contacts: the contacts tab comes forward listing them.
// The list keeps that search afterwards, as the user would have typed it.
struct ContactSearch {
    QString text;
};

// Announced by the address book after a change of its rows (add, modify,
// duplicate, delete, import) or of a birthday link, so that counters and
// other lists showing contacts may read them again.
struct ContactsChanged {
};

} // namespace vk
