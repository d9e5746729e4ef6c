#pragma once

#include "shell/ui/ShellPart.h"

#include <QObject>

class QToolButton;

namespace vk {

class Shell;

// Backup and restore of the archive, on the options tab (box "Archivi"):
// "Backup" (SpeedButtonExport) writes a compacted copy of the open archive
// to a file the user chooses; "Ripristino" (SpeedButtonImport) checks the
// chosen file, leaves it beside the archive as restore.abs (swapped in at
// the next start) and ends the program. Both ask the leave guards first
// (an unsaved note is offered for saving). In read-only mode the restore
// button goes with the options tab.
class BackupPart : public QObject, public ShellPart {
    Q_OBJECT
public:
    explicit BackupPart(Shell &shell);

    // The file dialogs' filter.
    static QString fileFilter();

    bool backUp();    // SpeedButtonExportClick; true when a copy was written
    bool restore();   // SpeedButtonImportClick; true when restore.abs is ready (the program ends)

private:
    QWidget *parentWidget() const;

    Shell &m_shell;
    QToolButton *m_export = nullptr;
    QToolButton *m_import = nullptr;
};

} // namespace vk
