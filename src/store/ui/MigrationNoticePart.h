#pragma once

#include "app/ui/ShellPart.h"
#include "store/ui/MigrationInfoForm.h"

#include <QObject>
#include <QPointer>

namespace vk {

class MainWindow;

// The notice about archives of a much older version, plugged into the main
// window: at the first appearance the title-bar button "Messaggio dalla
// regia" (SpeedButtonMigrationInfo) shows and opens the notice when it is
// due, and stays hidden otherwise; the button opens the notice again.
class MigrationNoticePart : public QObject, public ShellPart {
    Q_OBJECT
public:
    explicit MigrationNoticePart(MainWindow &window);

    void firstAppearance() override;
    // Opens the notice (not blocking); the open one when already open.
    void openNotice();
    TMigrationInfoForm *form() const { return m_form; }

private:
    void noticeClosed(int result);

    MainWindow &m_window;
    QPointer<TMigrationInfoForm> m_form;
};

} // namespace vk
