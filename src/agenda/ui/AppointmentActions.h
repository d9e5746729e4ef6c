#pragma once

#include <QDate>
#include <QObject>

namespace vk {

class AppointmentDialog;
class AppointmentFilters;
class AppointmentSection;
struct AddBirthday;
struct DialogContext;

// What the user does to the appointments of one section: add and modify
// them in the appointment dialog (a birthday for a contact in the yearly
// one), delete one, duplicate one, and move the one-shot appointments of
// the period into the deposit. It asks before deleting, runs the dialogs
// through the shell, reads the section's list again and puts the selection
// back where the user was. Nothing is changed while the archive is
// read-only (the section's toolbar is gone, the dialogs refuse to open).
class AppointmentActions : public QObject {
    Q_OBJECT
public:
    AppointmentActions(AppointmentSection &section, AppointmentFilters *filters);

    // contactName empty: the contact selected in the address book when it
    // is the tab in front.
    void add(const QDate &date = QDate(), const QString &contactName = QString());
    void addBirthday(const AddBirthday &birthday);
    void modify(bool atNote);
    void remove();
    void duplicate();
    void openDeposit();

private:
    bool allowed() const;
    DialogContext context() const;
    // Shows the dialog and deletes it; the number of rows it wrote.
    int runDialog(AppointmentDialog *dialog);

    AppointmentSection &m_section;
    AppointmentFilters *m_filters;
};

} // namespace vk
