#pragma once

#include "shell/ui/ShellPart.h"

#include <QObject>

class QLabel;
class QToolButton;

namespace vk {

class Shell;

// The work folder on the options tab (its box "Archivio" with the folder
// name Label_Archives_Folder): "Cambia" (SpeedButton_unico) moves
// the work folder elsewhere by writing Net.txt, "Auto" (SpeedButton_Multi,
// enabled only while Net.txt is in use) returns to the default folder; both
// take effect at the next start, so the program ends after them. A double
// click on the folder name (Label_Archives_Folder) opens the folder. The
// title-bar button "Aggiorna tutto" is offered only while Net.txt is in use.
class WorkFolderPart : public QObject, public ShellPart {
    Q_OBJECT
public:
    explicit WorkFolderPart(Shell &shell);

    void startupStep(StartupStep step) override;

    void changeFolder();      // SpeedButton_unicoClick
    void backToDefault();     // SpeedButton_MultiClick

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void endForRestart();

    Shell &m_shell;
    QLabel *m_label = nullptr;
    QToolButton *m_change = nullptr;
    QToolButton *m_default = nullptr;
};

} // namespace vk
