#pragma once

#include <QWidget>

#include <array>

class QToolButton;

namespace vk {

// The row of buttons over the address book (Panel_toolbar_contatti): the
// row actions, the card's ways to reach a contact, the list's files and
// the hint. It says which button was pressed; the buttons that need a
// contact are enabled while the list has rows.
class ContactToolbar : public QWidget {
    Q_OBJECT
public:
    enum Button { Add, Modify, Delete, Duplicate, Mail, Phone, Web, Map, Order, Export, Import, Print, Hint, Count };

    explicit ContactToolbar(QWidget *parent = nullptr);

    QToolButton *button(Button b) const { return m_buttons[b]; }
    // Delete, modify, print, duplicate, order and export need a listed contact.
    void setRowsListed(bool rows);

signals:
    void pressed(ContactToolbar::Button b);

private:
    std::array<QToolButton *, Count> m_buttons{};
};

} // namespace vk
