#include "platform/gui/Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QRegularExpression>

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
