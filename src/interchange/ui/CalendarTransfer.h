#pragma once

#include "agenda/AppointmentKind.h"

#include <QList>
#include <QString>

class QMenu;
class QWidget;

namespace vk {

class Shell;

// Calendar files from the organizer's menus: export and import of
// iCalendar (.ics) files with the file choosers, a progress window that
// keeps the organizer responsive (and can stop the work) while it goes on,
// and a short report of what was written or imported, updated, expanded and
// skipped. The appointment sections put the entries in their toolbar menu;
// a "Calendari" entry elsewhere (the special menu) calls the same:
//
//   CalendarTransfer::addEntries(menu, shell);          // all four kinds
//   CalendarTransfer(shell).exportKinds({Kind::Yearly});
//   CalendarTransfer(shell).importFile();
class CalendarTransfer {
public:
    explicit CalendarTransfer(Shell &shell, QWidget *parent = nullptr);

    // Asks for a file and writes the appointments of the kinds (all four
    // when empty); true when a file was written.
    bool exportKinds(QList<Kind> kinds = {});
    // Asks for a file and reads it into the archive; true when the archive
    // changed. Refused in read-only mode.
    bool importFile();

    // "Esporta in un calendario (.ics)..." for the kinds and "Importa da un
    // calendario (.ics)..." (objectNames ActionCalendariExport and
    // ActionCalendariImport), added to menu.
    static void addEntries(QMenu *menu, Shell &shell, const QList<Kind> &kinds = {});

    static QString exportEntryText();
    static QString importEntryText();

private:
    QWidget *parent() const;

    Shell &m_shell;
    QWidget *m_parent;
};

} // namespace vk
