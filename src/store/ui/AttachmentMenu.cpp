#include "store/ui/AttachmentMenu.h"

#include "platform/ProgramFolder.h"
#include "platform/ui/FileIcons.h"
#include "store/Attachment.h"

#include <QAction>
#include <functional>

namespace vk::attachmentmenu {

void prepare(const QList<Entry> &entries, const QString &programFolder)
{
    const QString folder = programFolder.isEmpty() ? programfolder::path() : programFolder;
    for (const Entry &e : entries) {
        e.action->setVisible(true);
        const QString path = attachment::existingPath(e.text, folder);
        e.action->setIcon(path.isEmpty() ? fileicons::placeholder() : fileicons::forPath(path));
        if (e.text.isEmpty())
            e.action->setVisible(false);
    }
}

void connectOpen(QAction *action, std::function<QString()> text)
{
    QObject::connect(action, &QAction::triggered, action, [text = std::move(text)] { attachment::open(text()); });
}

} // namespace vk::attachmentmenu
