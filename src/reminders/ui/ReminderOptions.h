#pragma once

#include "reminders/ReminderHost.h"

#include <QObject>

class QCheckBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class QToolButton;

namespace vk {

class AlarmSoundChoice;

// The reminder controls of the options page: the alarm box ("Allarme a
// tempo", "Mostra organizer", "Allarme sonoro" and the sound buttons) and
// the advance-notice box. It only shows values and reports the user's
// clicks; storing and applying them is the reminder part's work.
class ReminderOptions : public QObject {
    Q_OBJECT
public:
    ReminderOptions(QGroupBox *alarmBox, QGroupBox *advanceBox, QObject *parent = nullptr);

    // Shows the stored values without reporting clicks.
    void show(const ReminderSettings &s);
    void showSound(const AlarmSoundChoice &choice);
    // The exit warning blinks "Allarme a tempo".
    void setTimeLabelRed(bool red);
    bool timeLabelRed() const { return m_timeRed; }

    QCheckBox *timeCheck() const { return m_timeCheck; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QCheckBox *showWindow() const { return m_visivo; }
    QCheckBox *soundOn() const { return m_soundOn; }
    QCheckBox *ampm() const { return m_ampm; }
    QLabel *soundName() const { return m_soundName; }
    QCheckBox *advanceOn() const { return m_futuro; }
    QSpinBox *advanceDays() const { return m_days; }
    QToolButton *advanceCheck() const { return m_anticipo; }

signals:
    void timeCheckClicked(bool on);
    void showWindowClicked(bool on);
    void soundOnClicked(bool on);
    void ampmClicked(bool on);
    void changeSoundClicked();
    void testSoundClicked();
    void desktopSoundClicked();
    void advanceOnClicked(bool on);
    void advanceDaysChanged(int days);
    void advanceCheckClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void enableSoundControls(bool on);
    void enableAdvanceControls(bool on);

    QCheckBox *m_timeCheck = nullptr;
    QLabel *m_timeLabel = nullptr;
    QCheckBox *m_visivo = nullptr;
    QCheckBox *m_soundOn = nullptr;
    QCheckBox *m_ampm = nullptr;
    QToolButton *m_change = nullptr;
    QToolButton *m_test = nullptr;
    QToolButton *m_winSound = nullptr;
    QLabel *m_soundName = nullptr;
    QString m_soundHint;
    QCheckBox *m_futuro = nullptr;
    QSpinBox *m_days = nullptr;
    QToolButton *m_anticipo = nullptr;
    bool m_timeRed = false;
    bool m_showing = false;
};

} // namespace vk
