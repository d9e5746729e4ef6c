/*
 * Adds an "Archivio" box to the options tab with the work folder's name and two buttons, and keeps
 * them in step with startup. startupStep() writes the folder name at its label step. At the
 * redirect and open-archive steps it shows the refresh title button and enables "Auto" only while
 * the archive reports a redirect. changeFolder() writes a redirect file in the default folder and
 * backToDefault() removes it. Both pass the leave guards first and end the program through
 * endForRestart(), since the change applies at the next start.
 */
#include "store/ui/WorkFolderPart.h"

#include "platform/DesktopLinks.h"
#include "platform/gui/Desktop.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/ToolButtons.h"
#include "platform/ui/Messages.h"
#include "shell/ui/Shell.h"
#include "store/Archive.h"
#include "store/WorkFolder.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>
#include <QToolButton>

namespace vk {

WorkFolderPart::WorkFolderPart(Shell &shell) : QObject(shell.dialogParent()), m_shell(shell)
{
    // Without a box nothing is built, and m_label, m_change and m_default stay null; startupStep()
    // checks for that.
    QGroupBox *box = shell.addOptionsBox(QStringLiteral("Archivio"), QStringLiteral("GroupBox_Archivio"), true);
    if (!box)
        return;
    auto *column = new QVBoxLayout(box);
    m_label = new QLabel(box);
    m_label->setObjectName(QStringLiteral("Label_Archives_Folder"));
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_label->setWordWrap(true);
    column->addWidget(m_label);
    auto *row = new QHBoxLayout;
    m_change = toolButton(box, QStringLiteral("SpeedButton_unico"), QStringLiteral("folder"),
                    QStringLiteral("Scegli un'altra cartella di lavoro"), QStringLiteral("Cambia"));
    m_default = toolButton(box, QStringLiteral("SpeedButton_Multi"), QStringLiteral("back"),
                    QStringLiteral("Torna alla cartella di lavoro di base"), QStringLiteral("Auto"));
    // Stays disabled until startupStep() finds the archive redirected.
    m_default->setEnabled(false);
    row->addWidget(m_change);
    row->addWidget(m_default);
    row->addStretch(1);
    column->addLayout(row);
    connect(m_change, &QToolButton::clicked, this, &WorkFolderPart::changeFolder);
    connect(m_default, &QToolButton::clicked, this, &WorkFolderPart::backToDefault);
    m_label->setToolTip(QStringLiteral("Doppio clic per aprire la cartella di lavoro"));
    // The part watches the label's events so that eventFilter() can catch a double click on it.
    m_label->installEventFilter(this);
}

void WorkFolderPart::startupStep(StartupStep step)
{
    if (step == StartupStep::WorkFolderLabel && m_label)
        m_label->setText(QDir::toNativeSeparators(m_shell.state().workFolder));
    // Opening the archive may give up an unusable redirected folder.
    if (step != StartupStep::WorkFolderRedirect && step != StartupStep::OpenArchive)
        return;
    // A missing archive counts as not redirected: the refresh button is hidden and "Auto" is
    // disabled.
    const Archive *archive = m_shell.state().archive();
    const bool redirected = archive && archive->redirected();
    if (QAbstractButton *refresh = m_shell.titleButton(TitleButton::RefreshAll))
        refresh->setVisible(redirected);
    if (m_default)
        m_default->setEnabled(redirected);
}

bool WorkFolderPart::eventFilter(QObject *watched, QEvent *event)
{
    // Only a double click on the label is consumed; every other event goes on to the base filter.
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_label) {
        desktop::open(m_shell.state().workFolder);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void WorkFolderPart::changeFolder()
{
    const Archive *archive = m_shell.state().archive();
    if (!archive || !m_shell.mayLeave(Leave::WorkFolderChange))
        return;
    Messages::information(QStringLiteral("Se nella nuova cartella di lavoro che sceglierai\n"
                                         "troverò degli archivi validi, li userò.\n"
                                         "Altrimenti ne creerò di nuovi."),
                          m_shell.dialogParent());
    // A redirect file in the default folder means a redirect is in use. The chooser then starts in
    // the parent of the current work folder (work folder /data/org starts at /data), otherwise on
    // the desktop or in home.
    const bool redirected = QFileInfo::exists(
        QDir(archive->defaultWorkFolder()).filePath(workfolder::redirectFileName()));
    const QString start = redirected
                              ? QFileInfo(archive->workFolder()).absolutePath()
                              : desktoplinks::desktopOrHome();
    const QString chosen = Choosers::folder(QStringLiteral("Scegli la nuova cartella di lavoro"), start, m_shell.dialogParent());
    if (chosen.isEmpty())
        return;
    // A non-empty text from writeRedirect() is a problem to show, and the program keeps running
    // with the current folder.
    const QString problem = workfolder::writeRedirect(archive->defaultWorkFolder(), chosen);
    if (!problem.isEmpty()) {
        Messages::warning(problem, m_shell.dialogParent());
        return;
    }
    endForRestart();
}

void WorkFolderPart::backToDefault()
{
    const Archive *archive = m_shell.state().archive();
    if (!archive || !m_shell.mayLeave(Leave::WorkFolderChange))
        return;
    if (!Messages::question(QStringLiteral("Vuoi tornare a lavorare nella cartella di base del tuo profilo?"),
                            m_shell.dialogParent()))
        return;
    // When the redirect file cannot be removed, the warning names its full native path and the
    // program keeps running.
    if (!workfolder::removeRedirect(archive->defaultWorkFolder())) {
        Messages::warning(QStringLiteral("Non riesco a cancellare il file \"%1\"")
                              .arg(QDir::toNativeSeparators(QDir(archive->defaultWorkFolder())
                                                                .filePath(workfolder::redirectFileName()))),
                          m_shell.dialogParent());
        return;
    }
    endForRestart();
}

void WorkFolderPart::endForRestart()
{
    Messages::information(QStringLiteral("Dovrai riavviarmi manualmente!"), m_shell.dialogParent());
    // Exit is only requested after the notice; the new folder is used once the user starts the
    // program again.
    m_shell.requestExit();
}

} // namespace vk
