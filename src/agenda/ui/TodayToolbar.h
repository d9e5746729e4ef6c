#pragma once

#include "shell/ui/ButtonBar.h"

class QLabel;

namespace vk {

// The tool bar of the day agenda (panel_today): the buttons on the selected
// appointment, the print and export of the day, the side panel's switch
// (checked while the panel shows), the hint and the day's counter. Print,
// origin, modify, delete, export and done need an appointment.
class TodayToolbar : public ButtonBar {
    Q_OBJECT
public:
    enum Button { Add, Modify, Delete, Done, Follow, Attach, Print, Export, SidePanel, Hint };

    explicit TodayToolbar(QWidget *parent = nullptr);

    QLabel *counter() const { return m_counter; }

private:
    QLabel *m_counter = nullptr;
};

} // namespace vk
