#pragma once

#include "shell/ui/ShellPart.h"

#include <QObject>

namespace vk {

class DocumentTabs;
class ReportOutput;
class Shell;

// Printing as a service of the organizer: the document tabs in the special
// menu's "Documenti" group, and what the "Lista" tab asks of it
// (PrintTodoList: the print menu where the user clicked; ExportTodoList:
// the CSV export), reading the list through its TodoListView, and "Stampa
// nota" of the notes tab (PrintNote: the editor's lines in its font).
class PrintingPart : public QObject, public ShellPart {
    Q_OBJECT
public:
    explicit PrintingPart(Shell &shell);

    DocumentTabs *tabs() const { return m_tabs; }
    ReportOutput *todoOutput() const { return m_todo; }

private:
    DocumentTabs *m_tabs = nullptr;
    ReportOutput *m_todo = nullptr;
};

} // namespace vk
