#pragma once

#include "shell/ui/Dialog.h"

#include <array>

class QCheckBox;

namespace vk {

class AppState;

// "Schede visibili": which of the eight section tabs show at the next start.
class TabShowForm : public Dialog {
    Q_OBJECT
public:
    TabShowForm(AppState &state, QWidget *parent = nullptr);

    QCheckBox *box(int index) const { return m_boxes.at(size_t(index)); }
    void apply();                    // SpeedButtonUseClick

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    AppState &m_state;
    std::array<QCheckBox *, 8> m_boxes{};
};

} // namespace vk
