#pragma once

#include "shell/ui/Dialog.h"

class QDateEdit;
class QLabel;
class QTimeEdit;

namespace vk {

// "Calcolo tempo trascorso" (TTempoForm): days and whole years between two
// dates, hours, minutes, seconds and milliseconds between two times of the
// same day. Nothing is stored. Esc or Enter closes it.
class TimeCalculatorDialog : public Dialog {
    Q_OBJECT
public:
    // now: the clock's time, where both pickers start.
    explicit TimeCalculatorDialog(const QDateTime &now, QWidget *parent = nullptr);

    QDateEdit *firstDate() const { return m_date1; }
    QDateEdit *secondDate() const { return m_date2; }
    QTimeEdit *firstTime() const { return m_time1; }
    QTimeEdit *secondTime() const { return m_time2; }

    void computeDates();   // SpeedButton1Click
    void computeTimes();   // SpeedButton3Click

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QDateEdit *m_date1;
    QDateEdit *m_date2;
    QTimeEdit *m_time1;
    QTimeEdit *m_time2;
    QLabel *m_days;
    QLabel *m_years;
    QLabel *m_hours;
    QLabel *m_minutes;
    QLabel *m_seconds;
    QLabel *m_milliseconds;
};

} // namespace vk
