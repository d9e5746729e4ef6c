#include "platform/ui/Icons.h"

#include <QFile>
#include <QHash>

// The icon set lives in the GUI library; make sure its resources are linked.
static void initIconResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    Q_UNUSED(done);
}

namespace vk::icons {

QIcon get(const QString &action)
{
    initIconResources();
    static QHash<QString, QIcon> cache;
    auto it = cache.constFind(action);
    if (it != cache.constEnd())
        return *it;
    QIcon icon;
    for (int size : {16, 24, 32}) {
        const QString path = QStringLiteral(":/icons/%1/%2.png").arg(action).arg(size);
        if (QFile::exists(path))
            icon.addFile(path, QSize(size, size));
    }
    cache.insert(action, icon);
    return icon;
}

bool has(const QString &action)
{
    return !get(action).isNull();
}

} // namespace vk::icons
