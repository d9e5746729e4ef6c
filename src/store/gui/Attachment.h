#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace vk::attachment {

// An attachment is a text naming a file, a folder, an e-mail address or a
// web address, at most 255 characters. A file inside the folders "allegati"
// or "attaches" of the program folder is kept relative to that folder, so
// that it is found again wherever the program folder is moved.
//
// The text may come from an archive someone else wrote, so it is not handed
// to the desktop as it is: only local files and folders and the addresses
// of the schemes in allowedSchemes() open; a program or a desktop launcher
// opens only after a question; a relative path is looked for below the
// attachment folders, never in the current directory.

inline constexpr int MaxLength = 255;

// The attachment folders, in the order they are searched.
QStringList folderNames();

// Removes every occurrence of "<program folder>/allegati/" and then of
// "<program folder>/attaches/" from the text (either separator).
QString relativeText(const QString &text, const QString &programFolder);

// The targets tried when the text itself cannot be opened: the text below
// allegati and attaches, then its file name alone below them.
QStringList fallbackTargets(const QString &text, const QString &programFolder);

// http, https, ftp, mailto, tel, callto, skype.
const QStringList &allowedSchemes();

// What an attachment text stands for.
struct Target {
    enum class Kind {
        None,     // empty text
        Local,    // an existing file or folder (path, url)
        Address,  // an address of an allowed scheme (url)
        Refused,  // an address of another scheme, or a file on another host (refused names it)
        Missing,  // a path that names nothing here or in the attachment folders
    };
    Kind kind = Kind::None;
    QUrl url;
    QString path;
    QString refused;        // "javascript:", "smb:", "file://server"
    bool askFirst = false;  // Local: a program or a desktop launcher
};
Target resolve(const QString &text, const QString &programFolder);

// A file that runs when opened: an executable file, a desktop launcher, a
// script or a Windows program.
bool isProgram(const QString &path);

// The path of an existing file or folder the text stands for (itself or one
// of the fall-backs), or "" when there is none (addresses, missing files).
QString existingPath(const QString &text, const QString &programFolder);

// Opens the attachment with the system when that needs no question: local
// files and folders that are no programs, and allowed addresses. Returns
// true when something was opened. The organizer's menus go through
// attachmentui::open(), which also asks and explains.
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
