#include "platform/gui/Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace vk::desktop {

namespace {
Opener &opener()
{
    static Opener o;
    return o;
}

bool isAddress(const QString &t)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    // "C:/..." and "C:\..." are drive paths, not schemes.
    if (t.size() > 2 && t.at(1) == QLatin1Char(':') && (t.at(2) == QLatin1Char('/') || t.at(2) == QLatin1Char('\\')))
        return false;
    return scheme.match(t).hasMatch() || t.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
}
// Whether the desktop names a program for a scheme. The system opener is
// started detached and reports success even when it then finds no program,
// so the association is asked first where the desktop can tell
// (xdg-mime on Linux); where it cannot, the opener's own answer counts.
bool schemeHasProgram(const QString &scheme)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return true;
    QProcess p;
    p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                      QStringLiteral("x-scheme-handler/") + scheme});
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished();
        return true;
    }
    return !p.readAllStandardOutput().trimmed().isEmpty();
#else
    Q_UNUSED(scheme);
    return true;
#endif
}
} // namespace

void setOpener(Opener o) { opener() = std::move(o); }

QUrl urlFor(const QString &target)
{
    const QString t = target.trimmed();
    if (t.isEmpty())
        return {};
    if (isAddress(t)) {
        if (t.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
            return QUrl(QStringLiteral("http://") + t);
        return QUrl(t);
    }
    return QUrl::fromLocalFile(QFileInfo(t).absoluteFilePath());
}

bool openUrl(const QUrl &url)
{
    if (!url.isValid() || url.isEmpty())
        return false;
    if (opener())
        return opener()(url);
    if (!url.isLocalFile() && !schemeHasProgram(url.scheme()))
        return false;
    return QDesktopServices::openUrl(url);
}

bool open(const QString &target)
{
    const QUrl url = urlFor(target);
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return false;
    return openUrl(url);
}

} // namespace vk::desktop
