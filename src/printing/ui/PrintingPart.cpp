#include "printing/ui/PrintingPart.h"

#include "printing/ui/CsvSave.h"
#include "printing/ui/DocumentTabs.h"
#include "printing/ui/ReportOutput.h"
#include "shell/AppState.h"
#include "shell/ui/Shell.h"
#include "todo/TodoListView.h"
#include "todo/TodoRequests.h"

#include <QCursor>
#include <QGroupBox>
#include <QVBoxLayout>

namespace vk {

PrintingPart::PrintingPart(Shell &shell) : QObject(shell.dialogParent())
{
    setObjectName(QStringLiteral("Stampa"));
    m_todo = new ReportOutput(shell.dialogParent(), shell.state(), SecToDo, [&shell] {
        const TodoListView *list = shell.find<TodoListView>();
        return reports::todo(*shell.state().database(), list ? list->filter() : TodoFilter(),
                             QDateTime::currentDateTime());
    });
    shell.serve<PrintTodoList>(this, -1, [this](const PrintTodoList &) {
        m_todo->popAt(QCursor::pos());
        return true;
    });
    shell.serve<ExportTodoList>(this, -1, [&shell](const ExportTodoList &) {
        const TodoListView *list = shell.find<TodoListView>();
        Database *db = shell.state().database();
        if (!list || !db)
            return false;
        exportTodoCsv(shell.dialogParent(), *db, list->filter());
        return true;
    });

    // The tabs' place until the special menu gives them theirs.
    QGroupBox *box = shell.addOptionsBox(QStringLiteral("Documenti"), QStringLiteral("GroupBox_Documenti"), true);
    if (!box)
        return;
    auto *layout = new QVBoxLayout(box);
    m_tabs = new DocumentTabs(shell, box);
    layout->addWidget(m_tabs);
}

} // namespace vk
