#pragma once

#include "shell/ui/ButtonBar.h"

namespace vk {

// The row of buttons over the address book (Panel_toolbar_contatti): the
// row actions, the card's ways to reach a contact, the list's files and
// the hint. Delete, modify, print, duplicate, order and export need a
// listed contact.
class ContactToolbar : public ButtonBar {
    Q_OBJECT
public:
    enum Button { Add, Modify, Delete, Duplicate, Mail, Phone, Web, Map, Order, Export, Import, Print, Hint };

    explicit ContactToolbar(QWidget *parent = nullptr);
};

} // namespace vk
