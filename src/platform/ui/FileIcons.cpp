/*
 * Picks an icon for an attachment path: the platform's icon for a path that exists, a built-in
 * folder or file picture when the platform gives none, and a drawn grey sheet for an empty or
 * missing path.
 */
#include "platform/ui/FileIcons.h"

#include "platform/ui/Icons.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QPainter>

namespace vk::fileicons {

QIcon forPath(const QString &path)
{
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists())
        return placeholder();
    // Built once, on first use, and kept for the whole run.
    static QFileIconProvider provider;
    QIcon icon = provider.icon(fi);
    if (icon.isNull())
        icon = icons::get(fi.isDir() ? QStringLiteral("folder") : QStringLiteral("file"));
    return icon;
}

QIcon placeholder()
{
    static const QIcon icon = [] {
        // A plain grey sheet: says "something" without pretending a kind.
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setPen(QColor(0x90, 0x90, 0x90));
        p.setBrush(QColor(0xE8, 0xE8, 0xE8));
        p.drawRect(3, 1, 10, 13);
        return QIcon(pm);
    }();
    return icon;
}

} // namespace vk::fileicons
