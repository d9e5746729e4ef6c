/*
 * Wires the organizer's parts into the main window through three pieces: a fixed table of object
 * names for each section index, a factory that builds the page of each tab, and the list of parts
 * without a page, which are added in order. The window is handed to the appointment, today,
 * contact, notes and to-do sections through its Shell base; the settings section alone takes the
 * MainWindow type. The calendar entries come last, in a special-menu entry that the window
 * creates.
 */
#include "app/ui/Sections.h"

#include "agenda/ui/AppointmentSection.h"
#include "agenda/ui/TodaySection.h"
#include "app/ui/MainWindow.h"
#include "app/ui/ScreenLock.h"
#include "app/ui/SetupSection.h"
#include "appearance/ui/ThemePart.h"
#include "contacts/ui/ContactSection.h"
#include "printing/ui/PrintingPart.h"
#include "notes/ui/NotesSection.h"
#include "interchange/ui/CalendarTransfer.h"
#include "reminders/ui/ReminderPart.h"
#include "store/ui/ArchiveCarePart.h"
#include "store/ui/BackupPart.h"
#include "sync/ui/SyncPart.h"
#include "store/ui/MigrationNoticePart.h"
#include "store/ui/WorkFolderPart.h"
#include "todo/ui/TodoSection.h"

#include <QMenu>

// Add one include and one line per section or service here; the entries
// other parts offer in the special menu plug in at the end of createServices().

namespace vk {

const SectionPlace &sectionPlace(int index)
{
    // The rows follow SectionIndex order, so row i names the tab page, caption, frame and tray
    // entry of section i. The array is sized by SectionTotal, so an extra row would not compile.
    static constexpr SectionPlace places[SectionTotal] = {
        {"TabSheetShot", "Giornalieri", "Panel_Contorno_Shot", "OneShot1"},
        {"TabSheetYEAR", "Annuali", "Panel_Contorno_Year", "Yearly1"},
        {"TabSheetMonth", "Mensili", "Panel_Contorno_Month", "Monthly1"},
        {"TabSheetWEEK", "Settimanali", "Panel_Contorno_Week", "Weekly1"},
        {"TabSheetTODAY", "Impegni", "Panel_Contorno_Today", "Today1"},
        {"TabSheetCONTACTS", "Contatti", "Panel_Contorno_Contact", "Contacts1"},
        {"TabSheetNotes", "Note", "Panel_Contorno_Notes2", "Notes1"},
        {"TabSheetToDo", "Lista", "Panel_Contorno_ToDo", "Lista"},
        {"TabSheetSetup", "Opzioni", "Panel_Contorno_User", "Setup1"},
    };
    return places[index];
}

Section *createSection(int index, MainWindow &window)
{
    // Binding the window to a Shell reference lets the section constructors take it through that
    // base.
    Shell &shell = window;
    switch (index) {
    // The four appointment sections share one class and are told apart by the Kind they receive.
    case SecShot: return new AppointmentSection(shell, Kind::OneShot);
    case SecYear: return new AppointmentSection(shell, Kind::Yearly);
    case SecMonth: return new AppointmentSection(shell, Kind::Monthly);
    case SecWeek: return new AppointmentSection(shell, Kind::Weekly);
    case SecToday: return new TodaySection(shell);
    case SecContacts: return new ContactSection(shell);
    case SecNotes: return new NotesSection(shell);
    case SecToDo: return new TodoSection(shell);
    case SecSetup: return new SetupSection(window);
    // An index outside the enum gives nullptr, which the window shows as a placeholder page.
    default: return nullptr;
    }
}

void createServices(MainWindow &window)
{
    window.addService(new WorkFolderPart(window));
    window.addService(new ReminderPart(window));
    window.addService(new MigrationNoticePart(window));
    window.addService(new PrintingPart(window));
    window.addService(new ArchiveCarePart(window));
    window.addService(new ThemePart(window));
    window.addService(new BackupPart(window));
    window.addService(new SyncPart(window));
    // The screen lock is the last service added. It receives the special menu so that it can close
    // that menu before locking.
    window.addService(new ScreenLock(window, window.specialMenu()));

    // Entries of the special menu's "Varie ed eventuali" offered by other parts.
    if (QMenu *m = window.addSpecialMenu(QStringLiteral("Calendari"), QStringLiteral("SpeedButton_Calendari"), QStringLiteral("calendar")))
        CalendarTransfer::addEntries(m, window);
}

} // namespace vk
