#pragma once

#include <QString>

namespace vk {

class ArchiveUi;

// Where the archive lives. The default work folder is "myarcs" in the
// program folder; the file Net.txt in it may move the work folder elsewhere.
struct WorkFolders {
    QString programFolder;      // without trailing separator
    QString defaultWorkFolder;  // program folder + "/myarcs"
    QString workFolder;         // the folder in use
    bool redirectFilePresent = false; // Net.txt was there at start ("Auto" is offered)
};

namespace workfolder {

// Paths of this length or more are refused.
inline constexpr int PathLimit = 128;

inline QString redirectFileName() { return QStringLiteral("Net.txt"); }

// Computes the folders from the program folder. When the work folder path is
// too long, error gets the message to show before the program ends and the
// result must not be used.
WorkFolders compute(const QString &programFolder, QString *error);

// Applies Net.txt of the default work folder. A first line naming an
// existing folder (and short enough) moves the work folder there; a relative
// path is taken from the program folder, never from the current directory. Otherwise
// the user is asked whether to keep looking at the next start; on anything
// but Yes Net.txt is deleted. The default folder serves this run.
void applyRedirect(WorkFolders &folders, ArchiveUi &ui);

// The first line of Net.txt ("" when missing or unreadable).
QString readRedirect(const QString &defaultWorkFolder);

// Writes Net.txt naming folder ("Cambia"). Returns the warning to show when
// the path is too long or the file cannot be written; empty on success.
QString writeRedirect(const QString &defaultWorkFolder, const QString &folder);
// Deletes Net.txt ("Auto"); false when it cannot be removed.
bool removeRedirect(const QString &defaultWorkFolder);

} // namespace workfolder
} // namespace vk
