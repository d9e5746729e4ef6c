#include "app/ui/Sections.h"

#include "agenda/ui/AppointmentSection.h"
#include "agenda/ui/TodaySection.h"
#include "app/ui/MainWindow.h"
#include "app/ui/SetupSection.h"
#include "reminders/ui/ReminderPart.h"
#include "store/ui/MigrationNoticePart.h"
#include "store/ui/WorkFolderPart.h"

// Add one include and one line per section or service here.

namespace vk {

Section *createSection(int index, MainWindow &window)
{
    AppState &state = window.state();
    switch (index) {
    case SecShot: return new AppointmentSection(state, Kind::OneShot, &window);
    case SecYear: return new AppointmentSection(state, Kind::Yearly, &window);
    case SecMonth: return new AppointmentSection(state, Kind::Monthly, &window);
    case SecWeek: return new AppointmentSection(state, Kind::Weekly, &window);
    case SecToday: return new TodaySection(state, &window);
    case SecSetup: return new SetupSection(state, window);
    default: return nullptr;
    }
}

void createServices(MainWindow &window)
{
    window.addService(new ReminderPart(window));
    window.addService(new MigrationNoticePart(window));
    window.addService(new WorkFolderPart(window));
}

} // namespace vk
