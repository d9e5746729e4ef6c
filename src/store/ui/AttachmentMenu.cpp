#include "store/ui/AttachmentMenu.h"

#include "platform/ProgramFolder.h"
#include "platform/ui/FileIcons.h"
#include "store/gui/Attachment.h"
#include "store/ui/AttachmentOpener.h"

#include <QAction>
#include <QWidget>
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
    QObject::connect(action, &QAction::triggered, action, [action, text = std::move(text)] {
        attachmentui::open(text(), qobject_cast<QWidget *>(action->parent()));
    });
}

} // namespace vk::attachmentmenu
