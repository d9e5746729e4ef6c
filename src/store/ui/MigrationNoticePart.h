#pragma once

#include "shell/ui/ShellPart.h"
#include "store/ui/MigrationNoticeDialog.h"

#include <QObject>
#include <QPointer>

namespace vk {

class Shell;

// The notice about archives of a much older version, plugged into the
// shell: at the first appearance the title-bar button "Messaggio dalla
// regia" (SpeedButtonMigrationInfo) shows and opens the notice when it is
// due, and stays hidden otherwise; the button opens the notice again.
class MigrationNoticePart : public QObject, public ShellPart {
    Q_OBJECT
public:
    explicit MigrationNoticePart(Shell &shell);

    void firstAppearance() override;
    void cameForward() override;
    // Opens the notice (not blocking); the open one when already open.
    void openNotice();
    MigrationNoticeDialog *form() const { return m_form; }

private:
    void noticeClosed(int result);

    Shell &m_shell;
    QPointer<MigrationNoticeDialog> m_form;
    bool m_openPending = false;
};

} // namespace vk
