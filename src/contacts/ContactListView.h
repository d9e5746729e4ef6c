#pragma once

#include "contacts/ContactFilter.h"

#include <QString>
#include <QVector>

namespace vk {

// The contacts list as the contacts section shows it, offered to the other
// parts as a typed view (shell().find<ContactListView>()):
//  - printing reads "exactly the rows the list shows" by building the list
//    query from filter() with ContactQuery (or by listedKeys());
//  - the add dialogs of the appointments prefill the selected contact's
//    name while the contacts tab is active (ContactTabActive).
class ContactListView {
public:
    virtual ~ContactListView() = default;
    // Search text and field, group filter and order of the list.
    virtual ContactFilter filter() const = 0;
    // codcon of every listed contact, in list order.
    virtual QVector<qint64> listedKeys() const = 0;
    // The selected contact: its codcon (0 when the list is empty) and name.
    virtual qint64 currentKey() const = 0;
    virtual QString currentName() const = 0;
};

} // namespace vk
