/*
 * Runs the organizer's desktop commands: a desktop link, the autorun file of a removable disk, the
 * manual and a web page. Each command asks with Messages::question before doing something that
 * changes or opens anything, and reports the outcome with Messages::information or warning. The
 * autorun command chooses between writing, removing and overwriting according to the state autorun
 * finds at the given root.
 */
#include "app/ui/DesktopActions.h"

#include "platform/Autorun.h"
#include "platform/gui/Desktop.h"
#include "platform/DesktopLinks.h"
#include "platform/HelpPages.h"
#include "platform/ui/Messages.h"

#include <QDir>

namespace vk::desktopactions {

void createDesktopLink(const QString &executable, QWidget *parent)
{
    // Declining the question does nothing at all.
    if (!Messages::question(QStringLiteral("Vuoi creare un collegamento ad Velmora Organizer sul Desktop?"), parent))
        return;
    // A failure names the desktop folder, in native separators, where the link should have gone.
    if (!desktoplinks::createDesktopLink(executable))
        Messages::warning(QStringLiteral("Non riesco a creare il collegamento nella cartella \"%1\".")
                              .arg(QDir::toNativeSeparators(desktoplinks::desktopFolder())),
                          parent);
}

void toggleAutorun(const QString &executable, const QString &root, QWidget *parent)
{
    const QString file = QDir::toNativeSeparators(autorun::filePath(root));
    // The system drive is refused before any question is asked.
    if (autorun::isSystemDrive(root)) {
        Messages::warning(QStringLiteral("Non posso generare il file \"autorun.inf\" nella radice di \"%1\"\n"
                                         "Usa questa opzione solo dopo avermi copiato su un disco rimovibile!")
                              .arg(QDir::toNativeSeparators(root)),
                          parent);
        return;
    }
    const QString cannotWrite = QStringLiteral("Non riesco a scrivere il file \"%1\".").arg(file);
    const QString written = QStringLiteral("Il file di avvio automatico è stato generato. Usa questa stessa opzione per eliminarlo.");
    // Missing asks and then writes the file, Ours asks and then removes it, Foreign shows the
    // present text and asks before overwriting; each branch returns.
    switch (autorun::state(root)) {
    case autorun::State::Missing:
        if (!Messages::question(QStringLiteral("Generare il file \"%1\"").arg(file), parent))
            return;
        if (autorun::write(root, executable))
            Messages::information(written, parent);
        else
            Messages::warning(cannotWrite, parent);
        return;
    case autorun::State::Ours:
        if (!Messages::question(QStringLiteral("Eliminare il file \"%1\"").arg(file), parent))
            return;
        if (autorun::remove(root))
            Messages::information(QStringLiteral("Il file di avvio automatico è stato eliminato. Usa questa stessa "
                                                 "opzione per rigenerarlo."),
                                  parent);
        else
            Messages::warning(QStringLiteral("Non riesco ad eliminare il file \"%1\".").arg(file), parent);
        return;
    case autorun::State::Foreign:
        // The present autorun text is trimmed and shown ahead of the question, with \r as the line
        // break.
        if (!Messages::question(autorun::presentText(root).trimmed()
                                    + QStringLiteral("\r\rUn file di autorun per questo dispositivo esiste già.\r"
                                                     "Vuoi sovrascrivere il testo di questo autorun con il mio?"),
                                parent))
            return;
        if (autorun::write(root, executable))
            Messages::information(written, parent);
        else
            Messages::warning(cannotWrite, parent);
        return;
    }
}

void openManual(const QString &programFolder, QWidget *parent)
{
    const QString manual = help::manualPath(programFolder);
    // An empty manual path and a failed open give the same message, which points to the site
    // address.
    if (manual.isEmpty() || !desktop::open(manual))
        Messages::information(QStringLiteral("Il manuale non è installato. Se vuoi consultarlo scaricalo da %1 e "
                                             "copialo nella mia cartella.")
                                  .arg(help::siteAddress()),
                              parent);
}

void openWebPage(const QString &address, bool facebook, QWidget *parent)
{
    // The flag only chooses the question's wording; the same address opens either way, and
    // declining opens nothing.
    const QString question = facebook ? QStringLiteral("Vuoi visitare la mia pagina ufficiale su Facebook?")
                                      : QStringLiteral("Vuoi visitare il sito di Velmora Organizer?");
    if (Messages::question(question, parent))
        desktop::open(address);
}

} // namespace vk::desktopactions
