#pragma once

#include "shell/ui/ShellPart.h"

#include <QHash>
#include <QObject>

namespace vk {

class DocumentTabs;
class ReportOutput;
class Shell;

// Printing as a service of the organizer: the document tabs in the special
// menu's "Documenti" group, the print menu and preview of the sections'
// lists (PrintList), the CSV file of the day agenda (ExportDayAgenda), the
// picture of a dialog (PrintPicture), what the "Lista" tab asks of it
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
    // The print menu of a section's lists, made at its first use.
    ReportOutput *output(Shell &shell, int section);

    QHash<int, ReportOutput *> m_lists;
    DocumentTabs *m_tabs = nullptr;
    ReportOutput *m_todo = nullptr;
};

} // namespace vk
