#pragma once

namespace vk {

// What the "Lista" tab asks of the rest of the organizer, as typed requests
// handed through the shell.

// "Esporta compiti (visibili)": the listed items are to be exported. The
// part that exports serves it and reads the list through TodoListView.
struct ExportTodoList {
};

} // namespace vk
