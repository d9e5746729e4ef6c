#pragma once

#include <QStringList>
#include <QWidget>

class QAbstractItemView;
class QToolButton;

namespace vk {

// The four record buttons beside a list grid: first, previous, next and
// last row of the view. Buttons are disabled where they cannot move.
class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    // hints: first, previous, next, last ("Primo impegno" ...).
    RecordNavigator(QAbstractItemView *view, const QStringList &hints, QWidget *parent = nullptr);

    QToolButton *firstButton() const { return m_buttons[0]; }
    QToolButton *priorButton() const { return m_buttons[1]; }
    QToolButton *nextButton() const { return m_buttons[2]; }
    QToolButton *lastButton() const { return m_buttons[3]; }

    // Refreshes the enabled state (after the model was reset or the row moved).
    void updateButtons();

private:
    void moveTo(int row);

    QAbstractItemView *m_view;
    QToolButton *m_buttons[4] = {};
};

} // namespace vk
