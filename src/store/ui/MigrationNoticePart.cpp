#include "store/ui/MigrationNoticePart.h"

#include "shell/ui/ErrorBoundary.h"
#include "shell/ui/Shell.h"
#include "store/Archive.h"
#include "store/ui/MigrationNoticeDialog.h"

#include <QAbstractButton>

namespace vk {

MigrationNoticePart::MigrationNoticePart(Shell &shell) : QObject(shell.dialogParent()), m_shell(shell)
{
    if (QAbstractButton *button = m_shell.titleButton(TitleButton::MigrationNotice))
        connect(button, &QAbstractButton::clicked, this, &MigrationNoticePart::openNotice);
}

void MigrationNoticePart::firstAppearance()
{
    Archive *archive = m_shell.state().archive();
    QAbstractButton *button = m_shell.titleButton(TitleButton::MigrationNotice);
    if (!archive || !button || !archive->noRestore())
        return;
    if (archive->migrationNoticeDue()) {
        button->show();
        // Opened once the window is on screen, so that it comes above it, and
        // after the boxes of the first appearance (the creation report), so
        // that it never hides them.
        m_openPending = true;
    } else {
        button->hide();
    }
}

void MigrationNoticePart::cameForward()
{
    if (!m_openPending)
        return;
    m_openPending = false;
    openNotice();
}

void MigrationNoticePart::openNotice()
{
    if (m_form) {
        m_form->raise();
        return;
    }
    m_form = new MigrationNoticeDialog(m_shell.dialogParent());
    m_form->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_form, &QDialog::finished, this, &MigrationNoticePart::noticeClosed);
    m_form->open();
}

void MigrationNoticePart::noticeClosed(int result)
{
    // The form deletes itself once closed: the next press opens a new one.
    MigrationNoticeDialog *form = m_form;
    m_form = nullptr;
    if (result != QDialog::Accepted || !form)
        return;
    const bool stop = form->stopShowing();
    if (Archive *archive = m_shell.state().archive())
        if (!guarded(m_shell.dialogParent(), [&] { archive->closeMigrationNotice(stop); }))
            return;
    m_shell.reloadSettings();
    if (QAbstractButton *button = m_shell.titleButton(TitleButton::MigrationNotice))
        button->setVisible(!stop);
}

} // namespace vk
