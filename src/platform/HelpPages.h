#pragma once

#include <QString>
#include <QStringList>

namespace vk::help {

// The manual and the maker's web pages: every address of the program is
// here, in one place.

// The manual's file name.
QString manualFileName();   // "VK_manuale.html"
// Where the manual may lie: beside the program (a build or a portable copy)
// and in the documentation folder of an installation (<prefix>/share/doc/
// velmora-organizer beside <prefix>/bin). The first that exists is opened.
QStringList manualCandidates(const QString &programFolder);
// The manual found, "" when none is installed.
QString manualPath(const QString &programFolder);

QString siteAddress();        // the maker's web site (named by the missing-manual message)
QString helpAddress();        // help and frequent questions
QString downloadsAddress();   // collections of alarm sounds
QString donationsAddress();
QString facebookAddress();

} // namespace vk::help
