#pragma once

#include "agenda/AppointmentKind.h"
#include "shell/ui/ButtonBar.h"

class QLabel;

namespace vk {

class AppointmentFilters;
class Shell;

// The tool bar of an appointment section, named after its kind: the row
// buttons and the order, the search and the kind's filter (made by
// AppointmentFilters), the attachments, the calendar files menu of the
// kind, the hint and the list's counter. Delete, modify, duplicate, print
// and order need a listed appointment.
class AppointmentToolbar : public ButtonBar {
    Q_OBJECT
public:
    enum Button { Add, Modify, Delete, Duplicate, Print, Order, Attach, Calendars, Hint };

    AppointmentToolbar(Shell &shell, Kind kind, AppointmentFilters *filters, QWidget *parent);

    QLabel *counter() const { return m_count; }
    // The order button's picture follows the order of the list.
    void showOrder(bool descending);

private:
    QLabel *m_count = nullptr;
};

} // namespace vk
