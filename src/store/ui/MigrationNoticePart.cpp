#include "store/ui/MigrationNoticePart.h"

#include "app/ui/MainWindow.h"
#include "app/ui/TitleBar.h"
#include "store/Archive.h"
#include "store/ui/MigrationInfoForm.h"

#include <QTimer>
#include <QToolButton>

namespace vk {

MigrationNoticePart::MigrationNoticePart(MainWindow &window) : QObject(&window), m_window(window)
{
    connect(m_window.titleBar()->migrationButton(), &QToolButton::clicked, this, &MigrationNoticePart::openNotice);
}

void MigrationNoticePart::firstAppearance()
{
    Archive *archive = m_window.state().archive();
    QToolButton *button = m_window.titleBar()->migrationButton();
    if (!archive || !archive->noRestore())
        return;
    if (archive->migrationNoticeDue()) {
        button->show();
        // Opened once the window is on screen, so that it comes above it.
        QTimer::singleShot(0, this, &MigrationNoticePart::openNotice);
    } else {
        button->hide();
    }
}

void MigrationNoticePart::openNotice()
{
    if (m_form) {
        m_form->raise();
        return;
    }
    m_form = new TMigrationInfoForm(&m_window);
    m_form->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_form, &QDialog::finished, this, &MigrationNoticePart::noticeClosed);
    m_form->open();
}

void MigrationNoticePart::noticeClosed(int result)
{
    // The form deletes itself once closed: the next press opens a new one.
    TMigrationInfoForm *form = m_form;
    m_form = nullptr;
    if (result != QDialog::Accepted || !form)
        return;
    const bool stop = form->stopShowing();
    if (Archive *archive = m_window.state().archive())
        archive->closeMigrationNotice(stop);
    m_window.loadSettings();
    m_window.titleBar()->migrationButton()->setVisible(!stop);
}

} // namespace vk
