/*
 * Finds the manual, either beside the program or in an installation's shared documentation folder,
 * and builds every web page address from one site base.
 */
#include "platform/HelpPages.h"

#include <QDir>
#include <QFileInfo>

namespace vk::help {

namespace {
// Stand-ins until the maker's real addresses are known: change them here.
const QString kSite = QStringLiteral("https://velmora.example.org");
} // namespace

QString manualFileName() { return QStringLiteral("VK_manuale.html"); }

QStringList manualCandidates(const QString &programFolder)
{
    const QDir dir(programFolder);
    // cleanPath folds the "..", so a program folder "/opt/x/bin" gives a second candidate under
    // "/opt/x/share/doc".
    return {dir.filePath(manualFileName()),
            QDir::cleanPath(dir.filePath(QStringLiteral("../share/doc/velmora-organizer/") + manualFileName()))};
}

QString manualPath(const QString &programFolder)
{
    // Candidates are tried in order, so a copy beside the program wins over an installed one. Only
    // regular files count.
    for (const QString &p : manualCandidates(programFolder))
        if (QFileInfo(p).isFile())
            return p;
    return {};
}

QString siteAddress() { return kSite; }
// Each page address is the site base followed by a fixed path.
QString helpAddress() { return kSite + QStringLiteral("/aiuto"); }
QString downloadsAddress() { return kSite + QStringLiteral("/allarmi"); }
QString donationsAddress() { return kSite + QStringLiteral("/donazioni"); }
QString facebookAddress() { return kSite + QStringLiteral("/facebook"); }

} // namespace vk::help
