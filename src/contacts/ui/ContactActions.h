#pragma once

#include "contacts/ui/ContactExport.h"

#include <QObject>

class QDialog;

namespace vk {

class ContactSection;
struct ContactDialogContext;
class GroupFilterBar;

// What the user does to the address book's contacts: add and modify them
// in the contact dialog, delete one (and, when the user wants, the
// birthday linked to it), duplicate one, import contacts and export the
// listed ones. It asks before deleting, runs the dialogs through the
// shell, reads the section's list again and puts the selection back where
// the user was, and tells the other parts what changed. Nothing happens
// while the archive is read-only or closed (requests still arrive from a
// double click, Enter or the context menu).
class ContactActions : public QObject {
    Q_OBJECT
public:
    ContactActions(ContactSection &section, GroupFilterBar *group);

    void add();
    void modify(bool atNote);
    void remove();
    void duplicate();
    void import();
    void exportListed(contactexport::ExportLayout layout);

private:
    bool allowed() const;
    ContactDialogContext context() const;
    void runDialog(QDialog *dialog);
    void savedByDialog();
    void announceChange();

    ContactSection &m_section;
    GroupFilterBar *m_group;
};

} // namespace vk
