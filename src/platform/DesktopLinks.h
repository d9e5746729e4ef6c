#pragma once

#include <QString>
#include <QStringList>

namespace vk::desktoplinks {

// Links of the organizer on the user's desktop: the start-at-logon link in
// the autostart folder and the link on the desktop, both freedesktop
// ".desktop" files named "velmora-organizer.desktop".

QString fileName();
QString autostartFolder();   // $XDG_CONFIG_HOME/autostart (~/.config/autostart)
QString desktopFolder();     // the user's desktop folder
// Where a file chooser starts that the Part sends to the desktop: the
// desktop folder when it exists, else the home folder (a missing folder
// would leave the chooser in the start folder, its name typed as a file).
QString desktopOrHome();
// Tests point both folders elsewhere; empty texts restore the defaults.
void setFolders(const QString &autostart, const QString &desktop);

// The text of a link that starts program with arguments; with a program
// folder (a portable copy's, VELMORA_PROGRAM_DIR), the link starts it on
// that folder.
QString entryText(const QString &program, const QStringList &arguments = {}, const QString &programFolder = {});
// The program folder the links must carry: the one this run was given
// (environment or override) when it is not the executable's own folder;
// empty otherwise.
QString portableFolder();

bool startupLinkExists();
bool createStartupLink(const QString &program, const QStringList &arguments = {});
bool removeStartupLink();
bool desktopLinkExists();
bool createDesktopLink(const QString &program);

} // namespace vk::desktoplinks
