/*
 * Adds a "Backup e ripristino" box with two buttons to the shell's options tab and carries out
 * both actions. backUp() asks the leave guards and proposes a name in the desktop or home folder.
 * It then confirms overwriting, checks the target with backup::targetProblem() and writes it,
 * turning a DbError into a warning. restore() asks the same guards and starts the chooser in the
 * safety-copies folder when that exists. It lets backup::prepareRestore() check and stage the
 * chosen file, and on success ends the program at once. Every refusal, cancel or failure returns
 * false.
 */
#include "store/ui/BackupPart.h"
#include "platform/Clock.h"

#include "platform/DesktopLinks.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ToolButtons.h"
#include "shell/ui/Shell.h"
#include "store/Archive.h"
#include "store/BackupRestore.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/SafetyCopies.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>

namespace vk {

BackupPart::BackupPart(Shell &shell) : QObject(shell.dialogParent()), m_shell(shell)
{
    // When addOptionsBox() gives no box, no buttons are built and m_export and m_import stay null.
    QGroupBox *box = shell.addOptionsBox(QStringLiteral("Backup e ripristino"), QStringLiteral("GroupBox_Archivi"), true);
    if (!box)
        return;
    auto *row = new QHBoxLayout(box);
    m_export = toolButton(box, QStringLiteral("SpeedButtonExport"), QStringLiteral("backup"),
                          QStringLiteral("Potrai indicarmi dove creare una cartella con la copia dei dati che hai inserito"),
                          QStringLiteral("Backup"));
    m_import = toolButton(box, QStringLiteral("SpeedButtonImport"), QStringLiteral("restore-archive"),
                          QStringLiteral("Potrai indicarmi la cartella che contiene il backup per ripristinare gli archivi"),
                          QStringLiteral("Ripristino"));
    row->addWidget(m_export);
    row->addWidget(m_import);
    row->addStretch(1);
    connect(m_export, &QToolButton::clicked, this, &BackupPart::backUp);
    connect(m_import, &QToolButton::clicked, this, &BackupPart::restore);
}

QString BackupPart::fileFilter() { return QStringLiteral("Backup archivi di Velmora Organizer (*.abs)"); }

QWidget *BackupPart::parentWidget() const { return m_shell.dialogParent(); }

bool BackupPart::backUp()
{
    Database *db = m_shell.state().database();
    if (!db || !m_shell.mayLeave(Leave::BackupRestore))
        return false;
    // The proposed file name is built from the current time of the state's clock and placed in the
    // desktop or home folder.
    const QString proposed = QDir(desktoplinks::desktopOrHome()).filePath(backup::proposedName(m_shell.state().clock().now()));
    const QString target = Choosers::saveFile(QStringLiteral("Backup"), proposed, fileFilter(), QStringLiteral("abs"),
                                              parentWidget());
    if (target.isEmpty())
        return false;
    if (QFileInfo::exists(target)
        && !Messages::question(QStringLiteral("Sovrascrivere \"%1\"?").arg(QFileInfo(target).fileName()), parentWidget()))
        return false;
    // A non-empty problem text from targetProblem() is shown as it is and stops before anything is
    // written.
    const QString problem = backup::targetProblem(*db, target);
    if (!problem.isEmpty()) {
        Messages::warning(problem, parentWidget());
        return false;
    }
    // Only DbError is caught here; its message becomes the warning and the result is false.
    try {
        backup::write(*db, target);
    } catch (const DbError &e) {
        Messages::warning(e.message(), parentWidget());
        return false;
    }
    return true;
}

bool BackupPart::restore()
{
    const Archive *archive = m_shell.state().archive();
    if (!archive || !m_shell.mayLeave(Leave::BackupRestore))
        return false;
    // The notice comes before the chooser, so cancelling the chooser afterwards changes nothing.
    Messages::information(QStringLiteral("L'archivio che stai per ripristinare sostituirà quello in uso."), parentWidget());
    // The daily safety copies are where a user looks first after a mistake.
    QString start = safetycopy::folder(m_shell.state().workFolder);
    if (!QFileInfo(start).isDir())
        start = desktoplinks::desktopOrHome();
    const QString chosen = Choosers::openFile(QStringLiteral("Ripristino"), start, fileFilter(), parentWidget());
    if (chosen.isEmpty())
        return false;
    // The startup-link flag is passed on to prepareRestore(). Any problem it returns fills the
    // "%2" of the sentence that begins "Il file ...", so it must read as the rest of that
    // sentence.
    const QString problem =
        backup::prepareRestore(chosen, archive->archivePath(), desktoplinks::startupLinkExists());
    if (!problem.isEmpty()) {
        Messages::warning(QStringLiteral("Non riesco ad importare l'archivio!\nIl file \"%1\" %2.\n"
                                         "Continuo a lavorare con l'archivio in uso.")
                              .arg(QDir::toNativeSeparators(chosen), problem),
                          parentWidget());
        return false;
    }
    Messages::information(QStringLiteral(" La procedura d'importazione archivi è stata completata!\r Dovrai riavviarmi manualmente!"),
                          parentWidget());
    // The program ends right after the notice; the staged archive is used only once the user
    // starts it again.
    m_shell.terminateNow();
    return true;
}

} // namespace vk
