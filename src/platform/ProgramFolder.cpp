/*
 * Resolves the program folder from a process override, then the environment variable, then the
 * executable's folder, and picks where writes go.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vk::programfolder {

namespace {
QString &overrideDir()
{
    static QString dir;
    return dir;
}

QString named()
{
    if (!overrideDir().isEmpty())
        return overrideDir();
    return qEnvironmentVariable("VELMORA_PROGRAM_DIR");
}
} // namespace

void setOverride(const QString &dir) { overrideDir() = dir; }

QString path()
{
    const QString dir = named();
    return QDir::cleanPath(dir.isEmpty() ? QCoreApplication::applicationDirPath() : dir);
}

QString writablePath()
{
    const QString p = path();
    const QFileInfo fi(p);
    // Writing beside the program needs an explicit folder or the marker file, and then the folder
    // must exist and be writable; otherwise the per-user data folder is created and used.
    const bool mayWriteHere = !named().isEmpty() || QFileInfo(QDir(p).filePath(QLatin1String(PortableMarker))).isFile();
    if (mayWriteHere && fi.isDir() && fi.isWritable())
        return p;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return QDir::cleanPath(data);
}

} // namespace vk::programfolder
