/*
 * Answers the desktop questions with Qt's tray check, the screen colour depth and the executable's
 * drive; system() returns one instance made on first use.
 */
#include "platform/ui/Desktop.h"

#include "platform/Autorun.h"
#include "platform/gui/ScreenInfo.h"

#include <QCoreApplication>

#include <QSystemTrayIcon>

namespace vk {

bool Desktop::trayAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

int Desktop::colourDepth() const { return screeninfo::colourDepth(); }

QString Desktop::programDrive() const { return autorun::driveOf(QCoreApplication::applicationFilePath()); }

const Desktop &Desktop::system()
{
    static const Desktop desktop;
    return desktop;
}

} // namespace vk
