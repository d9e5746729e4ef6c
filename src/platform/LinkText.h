#pragma once

#include <QString>

namespace vk::linktext {

// The links a user can open from a selected piece of text (a contact's note,
// a note of the notes section): web and e-mail addresses, Skype and call
// links, existing files and folders.

// True when text is not an e-mail address (IsInvalidEmailAddress): blank;
// holds a blank or one of "äöüß[]():"; no "@", or the first "@" first or
// last, or a second "@"; the part after the "@" shorter than 2 characters,
// without a ".", or with its first "." first or last.
bool isInvalidEmailAddress(const QString &text);

// True when the selection can be opened: it begins (in any case) with
// "WWW", "HTTP://", "HTTPS://", "SKYPE:", "MAILTO:" or "CALLTO:", names an
// existing file or folder, or is an e-mail address.
bool isOpenable(const QString &selection);

// True for the command words that are never handed to the system, compared
// with the whole selection in any case: "format", "deltree", "delete",
// "del", "copy", "move", "xcopy", "make", "dir", "attrib", "fdisk".
bool isRefusedCommand(const QString &selection);

// What is opened for a selection: "mailto:" and the selection when an "@"
// occurs among its first 50 characters, the selection itself otherwise.
QString target(const QString &selection);

} // namespace vk::linktext
