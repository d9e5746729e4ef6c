#pragma once

#include <QString>

class QWidget;

namespace vk {

// What the options tab does with the desktop: the link on the desktop, the
// start file of a removable drive, the manual and the maker's web pages.
// Each asks and tells through Messages over parent.
namespace desktopactions {

// "Link sul Desktop" (SpeedButton5Click): asks, then writes the link.
void createDesktopLink(const QString &executable, QWidget *parent);

// "Autorun.inf" (SpeedButton4Click) on the drive the program runs from:
// refused on the system's drive; else writes it, removes the program's own,
// or replaces a foreign one (kept as autorun.old) after asking.
void toggleAutorun(const QString &executable, const QString &root, QWidget *parent);

// "Manuale" (SpeedButton_ManualClick); the message names the web site when
// the manual is missing.
void openManual(const QString &programFolder, QWidget *parent);

// The web pages: asks first; facebook selects the question about the
// program's page there.
void openWebPage(const QString &address, bool facebook, QWidget *parent);

} // namespace desktopactions
} // namespace vk
