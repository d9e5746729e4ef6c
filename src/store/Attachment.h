#pragma once

#include <QString>
#include <QStringList>

namespace vk::attachment {

// An attachment is a text naming a file, a folder, an e-mail address or a
// web address, at most 255 characters. A file inside the folders "allegati"
// or "attaches" of the program folder is kept relative to that folder, so
// that it is found again wherever the program folder is moved.

inline constexpr int MaxLength = 255;

// The attachment folders, in the order they are searched.
QStringList folderNames();

// Removes every occurrence of "<program folder>/allegati/" and then of
// "<program folder>/attaches/" from the text (either separator).
QString relativeText(const QString &text, const QString &programFolder);

// The targets tried when the text itself cannot be opened: the text below
// allegati and attaches, then its file name alone below them.
QStringList fallbackTargets(const QString &text, const QString &programFolder);

// The path of an existing file or folder the text stands for (itself or one
// of the fall-backs), or "" when there is none (addresses, missing files).
QString existingPath(const QString &text, const QString &programFolder);

// Opens the attachment with the system. An empty text does nothing. When
// the text cannot be opened the fall-backs are tried in order, silently,
// until one opens. Returns true when something was opened.
bool open(const QString &text, const QString &programFolder);
// The same with the program's own folder.
bool open(const QString &text);

// The caption of a menu entry for an attachment or a contact link: the part
// after the last backslash, slash or colon ("C:\doc\lettera.txt" ->
// "lettera.txt", "mailto:anna@esempio.it" -> "anna@esempio.it"); separators
// at the end are left out first.
QString entryCaption(const QString &text);

// The "ALLEGATI:" part of the dialogs' help texts: the heading and the
// three paragraphs on network installations, e-mail and web addresses.
QString helpText();

} // namespace vk::attachment
