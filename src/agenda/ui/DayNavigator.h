#pragma once

#include <QColor>
#include <QDate>
#include <QObject>

class QDateEdit;
class QHBoxLayout;
class QToolButton;
class QWidget;

namespace vk {

class AgendaSidePanel;
class AppState;

// The day navigation of the day agenda: the date picker (DateTimePickerTODAY)
// with its day-before, day-after and "Oggi" buttons, and the side panel's
// month and day buttons and calendar clicks. Every move, whoever makes it,
// ends in one dateChanged(); the picker shows today's date on white and
// any other day on the button colour, and the "Oggi" buttons wait for a day
// that is not today.
class DayNavigator : public QObject {
    Q_OBJECT
public:
    // The controls go into toolbar; row() lays them out. Today is the day
    // of the state's clock.
    DayNavigator(const AppState &state, QWidget *toolbar);

    QDate date() const;
    QHBoxLayout *row() const { return m_row; }
    QDateEdit *picker() const { return m_picker; }
    QToolButton *todayButton() const { return m_today; }

    // The side panel's buttons and calendar move the day too.
    void follow(AgendaSidePanel *side);
    // Moves to date (kept inside the picker's range).
    void goToDate(const QDate &date);
    void stepDays(int days);
    void goToToday();
    // The picker's colour (white on today, otherDays on any other day) and
    // the "Oggi" buttons for the date shown.
    void markToday(const QColor &otherDays);

signals:
    void dateChanged(const QDate &date);

private:
    const AppState &m_state;
    AgendaSidePanel *m_side = nullptr;
    QHBoxLayout *m_row = nullptr;
    QDateEdit *m_picker = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_today = nullptr;
    bool m_changing = false;
};

} // namespace vk
