#pragma once

#include <QFrame>

#include <array>

class QLabel;
class QToolButton;

namespace vk {

// The tool bar of the day agenda (panel_today): the buttons on the selected
// appointment, the print and export of the day, the side panel's switch,
// the hint and the day's counter. It says which button was pressed; the
// buttons that need an appointment are enabled while the day has rows.
class TodayToolbar : public QFrame {
    Q_OBJECT
public:
    enum Button { Add, Modify, Delete, Done, Follow, Attach, Print, Export, SidePanel, Hint, Count };

    explicit TodayToolbar(QWidget *parent = nullptr);

    QToolButton *button(Button b) const { return m_buttons[b]; }
    QLabel *counter() const { return m_counter; }
    // Print, origin, modify, delete, export and done need an appointment.
    void setRowsListed(bool rows);

signals:
    // Every button but the side panel's switch, which is checked or not.
    void pressed(TodayToolbar::Button b);

private:
    std::array<QToolButton *, Count> m_buttons{};
    QLabel *m_counter = nullptr;
};

} // namespace vk
