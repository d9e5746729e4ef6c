/*
 * Fills menu actions from attachment texts and wires them to open through attachmentui. prepare()
 * sets each entry's caption, tooltip, icon and visibility. connectOpen() reads the text only when
 * the action is triggered.
 */
#include "store/ui/AttachmentMenu.h"

#include "platform/ProgramFolder.h"
#include "platform/ui/FileIcons.h"
#include "store/gui/Attachment.h"
#include "store/ui/AttachmentOpener.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <functional>

namespace vk::attachmentmenu {

namespace {
// A caption of at most this many characters keeps the menu beside its button.
constexpr int CaptionChars = 48;

QString shortened(const QString &caption)
{
    if (caption.size() <= CaptionChars)
        return caption;
    // With 48 characters, half is 23, so a longer caption keeps its first 23 and last 24
    // characters around an ellipsis, 48 in all.
    const int half = (CaptionChars - 1) / 2;
    return caption.left(half) + QChar(0x2026) + caption.right(CaptionChars - 1 - half);
}
} // namespace

void prepare(const QList<Entry> &entries, const QString &programFolder)
{
    const QString folder = programFolder.isEmpty() ? programfolder::path() : programFolder;
    for (const Entry &e : entries) {
        e.action->setVisible(true);
        const QString caption = e.caption.isEmpty() ? shortened(attachment::entryCaption(e.text)) : e.caption;
        // Ampersands are doubled so that the menu shows them instead of taking them as accelerator
        // marks.
        e.action->setText(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
        e.action->setToolTip(e.text);
        if (auto *menu = qobject_cast<QMenu *>(e.action->parent()))
            menu->setToolTipsVisible(true);
        const QString path = attachment::existingPath(e.text, folder);
        e.action->setIcon(path.isEmpty() ? fileicons::placeholder() : fileicons::forPath(path));
        // An entry with an empty text is still set up, but hidden.
        if (e.text.isEmpty())
            e.action->setVisible(false);
    }
}

void connectOpen(QAction *action, std::function<QString()> text)
{
    QObject::connect(action, &QAction::triggered, action, [action, text = std::move(text)] {
        // The getter runs at each trigger, so the current text is opened; the action's parent
        // widget is passed as the parent for any question.
        attachmentui::open(text(), qobject_cast<QWidget *>(action->parent()));
    });
}

} // namespace vk::attachmentmenu
