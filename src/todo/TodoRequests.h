#pragma once

namespace vk {

// What the "Lista" tab asks of the rest of the organizer, as typed requests
// handed through the shell.

// "Esporta compiti (visibili)": the listed items are to be exported. The
// part that exports serves it and reads the list through TodoListView.
struct ExportTodoList {
};

// "Stampa la lista dei compiti (visibili)" (also the grid's context menu):
// the print menu of the listed items. The part that prints serves it and
// reads the list through TodoListView.
struct PrintTodoList {
};

} // namespace vk
