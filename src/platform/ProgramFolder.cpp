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
} // namespace

void setOverride(const QString &dir) { overrideDir() = dir; }

QString path()
{
    if (!overrideDir().isEmpty())
        return QDir::cleanPath(overrideDir());
    const QString env = qEnvironmentVariable("VELMORA_PROGRAM_DIR");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

QString writablePath()
{
    const QString p = path();
    const QFileInfo fi(p);
    if (fi.isDir() && fi.isWritable())
        return p;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return QDir::cleanPath(data);
}

} // namespace vk::programfolder
