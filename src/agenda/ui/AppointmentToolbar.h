#pragma once

#include "agenda/AppointmentKind.h"

#include <QWidget>

#include <array>

class QLabel;
class QToolButton;

namespace vk {

class AppointmentFilters;
class Shell;

// The tool bar of an appointment section, named after its kind: the row
// buttons and the order, the search and the kind's filter (made by
// AppointmentFilters), the attachments, the calendar files menu of the
// kind, the hint and the list's counter. It says which button was pressed;
// the buttons that need an appointment are enabled while the list has rows.
class AppointmentToolbar : public QWidget {
    Q_OBJECT
public:
    enum Button { Add, Modify, Delete, Duplicate, Print, Order, Attach, Calendars, Hint, Count };

    AppointmentToolbar(Shell &shell, Kind kind, AppointmentFilters *filters, QWidget *parent);

    QToolButton *button(Button b) const { return m_buttons[b]; }
    QLabel *counter() const { return m_count; }
    // Delete, modify, duplicate, print and order need a listed appointment.
    void setRowsListed(bool rows);
    // The order button's picture follows the order of the list.
    void showOrder(bool descending);

signals:
    void pressed(AppointmentToolbar::Button b);

private:
    std::array<QToolButton *, Count> m_buttons{};
    QLabel *m_count = nullptr;
};

} // namespace vk
