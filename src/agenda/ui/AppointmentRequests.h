#pragma once

namespace vk {

class AppointmentActions;
class AppointmentSection;

namespace appointmentrequests {

// What the other parts ask of an appointment section through the shell,
// each request taken only when it names the section's kind: add, modify,
// delete or show one of its appointments, its list's filter for the
// printed list, a birthday to add (yearly), the deposit (one-shot), and
// the list read again after a deletion, a done mark, a birthday change, a
// calendar import or "Aggiorna tutto".
void serve(AppointmentSection &section, AppointmentActions &actions);

} // namespace appointmentrequests
} // namespace vk
