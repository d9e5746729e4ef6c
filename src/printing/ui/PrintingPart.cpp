/*
 * Registers the printing and export requests with the shell and hosts the document tabs. Each
 * serve handler answers one request type by calling the CSV, print or ReportOutput code, reading
 * the list or editor through shell.find. Outputs for the sections' lists are made lazily and
 * cached per section. The to-do output is made once, with its own source.
 */
#include "printing/ui/PrintingPart.h"

#include "platform/Clock.h"

#include "notes/gui/NoteRequests.h"
#include "printing/gui/PrintRequests.h"
#include "printing/ui/CsvSave.h"
#include "printing/ui/DocumentTabs.h"
#include "printing/ui/PrintJobs.h"
#include "printing/ui/ReportOutput.h"
#include "shell/AppState.h"
#include "shell/ui/Shell.h"
#include "todo/TodoListView.h"
#include "todo/TodoRequests.h"

#include <QCursor>
#include <QGroupBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

namespace vk {

namespace {
// The editor's lines as it shows them: one per paragraph and per forced
// line break, however wide.
QStringList noteLines(const QTextDocument &document)
{
    QStringList lines;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        lines << b.text().split(QChar::LineSeparator);
    return lines;
}
} // namespace

PrintingPart::PrintingPart(Shell &shell) : QObject(shell.dialogParent())
{
    setObjectName(QStringLiteral("Stampa"));
    // The source captures shell by reference, so shell must outlive it. It reads the list's filter
    // each time it builds, and falls back to a default filter without a list.
    m_todo = new ReportOutput(shell.dialogParent(), shell.state(), int(ColourSlot::ToDo), [&shell] {
        const TodoListView *list = shell.find<TodoListView>();
        return reports::todo(*shell.state().database(), list ? list->filter() : TodoFilter(),
                             shell.state().clock().now(), shell.state().regional());
    });
    shell.serve<PrintTodoList>(this, -1, [this](const PrintTodoList &) {
        m_todo->popAt(QCursor::pos());
        return true;
    });
    shell.serve<ExportTodoList>(this, -1, [&shell](const ExportTodoList &) {
        const TodoListView *list = shell.find<TodoListView>();
        Database *db = shell.state().database();
        // Returns false when there is no list or no database. Once the export runs it returns true
        // even if the user cancels, because exportTodoCsv's result is not used.
        if (!list || !db)
            return false;
        exportTodoCsv(shell.dialogParent(), *db, list->filter());
        return true;
    });
    shell.serve<PrintList>(this, -1, [this, &shell](const PrintList &r) {
        ReportOutput *out = output(shell, r.section);
        // The request's source replaces the cached output's source each time, so one output per
        // section serves whatever list is asked for.
        out->setSource(r.source);
        if (r.menuAt)
            out->popAt(*r.menuAt);
        else
            out->preview();
        return true;
    });
    shell.serve<ExportDayAgenda>(this, -1, [&shell](const ExportDayAgenda &r) {
        Database *db = shell.state().database();
        if (!db)
            return false;
        exportAgendaCsv(shell.dialogParent(), *db, r.date, r.withSuspended, shell.state().regional());
        return true;
    });
    shell.serve<PrintPicture>(this, -1, [](const PrintPicture &r) {
        printPicture(r.parent, r.picture, r.title);
        return true;
    });
    shell.serve<PrintNote>(this, -1, [&shell](const PrintNote &) {
        const NoteEditorView *editor = shell.find<NoteEditorView>();
        if (!editor || !editor->document())
            return false;
        printNoteLines(shell.dialogParent(), noteLines(*editor->document()), editor->editorFont());
        return true;
    });

    // The document tabs live in the special menu's "Documenti" group.
    QGroupBox *box = shell.specialGroup(QStringLiteral("GroupBox_Documenti"));
    if (!box)
        return;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    m_tabs = new DocumentTabs(shell, box);
    layout->addWidget(m_tabs);
}

ReportOutput *PrintingPart::output(Shell &shell, int section)
{
    // operator[] inserts a null entry for a new section. The check below fills it through this
    // reference, so the hash keeps the new output.
    ReportOutput *&out = m_lists[section];
    if (!out)
        out = new ReportOutput(shell.dialogParent(), shell.state(), section, {});
    return out;
}

} // namespace vk
