/*
 * Resolves an attachment text into a target and acts on its kind. A None target just returns
 * false, while Refused and Missing targets end with a warning. A Local target marked askFirst
 * needs the user's yes, and Local or Address targets then go to the desktop, which shows the same
 * cannot-open warning when it fails.
 */
#include "store/ui/AttachmentOpener.h"

#include "platform/gui/Desktop.h"
#include "platform/ProgramFolder.h"
#include "platform/ui/Messages.h"
#include "store/gui/Attachment.h"

namespace vk::attachmentui {

bool open(const QString &text, QWidget *parent, const QString &programFolder)
{
    using Kind = attachment::Target::Kind;
    // An empty programFolder falls back to programfolder::path(), so callers may leave it out.
    const attachment::Target t =
        attachment::resolve(text, programFolder.isEmpty() ? programfolder::path() : programFolder);
    // Built before the switch because both the Missing case and a failed openUrl() show it.
    const QString cantOpen = QStringLiteral("Impossibile aprire l'allegato:\n%1").arg(text);
    switch (t.kind) {
    case Kind::None:
        return false;
    case Kind::Refused:
        Messages::warning(QStringLiteral("Non apro l'allegato «%1»: i collegamenti \"%2\" non sono permessi.\n"
                                         "Si aprono solo file, cartelle e indirizzi http, https, ftp, mailto, "
                                         "tel, callto e skype.")
                              .arg(text, t.refused),
                          parent);
        return false;
    case Kind::Missing:
        Messages::warning(cantOpen, parent);
        return false;
    case Kind::Local:
        if (t.askFirst
            && !Messages::question(QStringLiteral("«%1» è un programma o un lanciatore: aprirlo vuol dire "
                                                  "eseguirlo.\nVuoi davvero aprirlo?")
                                       .arg(t.path),
                                   parent))
            return false;
        break;
    case Kind::Address:
        break;
    }
    if (desktop::openUrl(t.url))
        return true;
    Messages::warning(cantOpen, parent);
    return false;
}

} // namespace vk::attachmentui
