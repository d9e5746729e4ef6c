/*
 * Passes control and the console to another program with the same arguments. Outside Windows,
 * execv replaces the process image. On Windows, a child with forwarded channels is awaited, and
 * its exit code ends this process.
 */
#include "platform/ProcessHandover.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <QCoreApplication>
#include <QProcess>
#include <cstdlib>
#else
#include <unistd.h>
#endif

namespace vk::process {

int handOver(const QString &program, char **argv)
{
#ifdef Q_OS_WIN
    Q_UNUSED(argv);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.setInputChannelMode(QProcess::ForwardedInputChannel);
    child.start(program, QCoreApplication::arguments().mid(1));
    if (!child.waitForStarted(-1))
        return -1;
    child.waitForFinished(-1);
    std::exit(child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 1);
#else
    execv(QFile::encodeName(program).constData(), argv);
    return -1;
#endif
}

} // namespace vk::process
