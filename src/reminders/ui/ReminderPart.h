#pragma once

#include "shell/ui/ShellPart.h"
#include "reminders/ReminderHost.h"
#include "reminders/ReminderService.h"

#include <QGroupBox>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class QWidget;

namespace vk {

class AlarmMessagePanel;
class AlarmSoundPlayer;
class AppState;
class Clock;
class DayAgendaView;
class ReminderOptions;
class SettingsStore;
class Shell;
class SlidePopup;

// The reminders plugged into the shell: the clock of the title strip
// (TimerOrologio), the alarm clock (TimerContolloOrario), the day check at
// start-up and at each new day, the advance notices, the slide-in pop-ups,
// the alarm sound and the reminder options; the exit warning blinks
// "Allarme a tempo" (TimerFlashTempo).
class ReminderPart : public QObject, public ShellPart, public ReminderHost {
    Q_OBJECT
public:
    explicit ReminderPart(Shell &shell, const Clock *clock = nullptr);
    ~ReminderPart() override;

    ReminderService &service() { return *m_service; }
    SlidePopup &popups() { return *m_popups; }
    AlarmSoundPlayer &sound() { return *m_sound; }
    ReminderOptions *options() const { return m_options; }
    QTimer &timerOrologio() { return m_timerOrologio; }
    QTimer &timerControllo() { return m_timerControllo; }
    QTimer &timerFlashTempo() { return m_timerFlash; }

    // Handlers of the options page.
    void timeCheckClicked(bool on);
    void showWindowClicked(bool on);
    void soundOnClicked(bool on);
    void ampmClicked(bool on);        // CheckBoxAmPmMouseUp
    void changeSoundClicked();
    void desktopSoundClicked();
    void testSoundClicked();
    void advanceOnClicked(bool on);
    void advanceDaysChanged(int days);
    void refreshSoundLabel();

    // ShellPart
    void startupStep(StartupStep step) override;
    void settingsLoaded() override;
    void windowShown() override;
    void cameForward() override;
    // The advance notices have not been offered yet in this run: they are,
    // the first time the window comes forward.
    bool advanceNoticeOwed() const { return m_advanceNoticeOwed; }
    bool confirmExit() override;
    // A start-up box or an advance notice is open (AutoNoticeRunning).
    bool holdsWindowBack() const override { return m_autoNoticeRunning; }

    // ReminderHost
    bool flag(Flag f) const override;
    void setFlag(Flag f, bool on) override;
    ReminderSettings reminderSettings() const override;
    bool applicationActive() const override;
    void setClockText(const QString &text) override;
    bool newDayHousekeeping(const QDate &today) override;
    void showAgendaToday() override;
    ReminderRows agendaRows() override;
    bool controlArgument() const override;
    void quitApplication() override;
    void playAlarmSound() override;
    void showTodayTab() override;
    void requestRestore() override;
    void comeForward() override;
    void startTrayAnimation() override;
    void stopTrayAnimation() override;
    void showAlarmPanel(const QString &kind, const QString &description) override;
    QString alarmPanelText() const override;
    void setAlarmPanelText(const QString &text) override;
    void clearAlarmPanel() override;
    void showPopup(const PopupSpec &popup) override;
    void closeAllPopups() override;
    bool setupTabActive() const override;
    void setAdvanceMarkerVisible(bool visible) override;

private:
    class StateLookup;
    AppState &state() const;
    void buildOptions();
    void connectAgenda();
    QWidget *advanceMarker() const;
    DayAgendaView *agenda() const;
    // Writes settings; an engine error is shown and false returned.
    bool store(const std::function<void(SettingsStore &)> &write);
    bool storeSoundCode();
    void runAdvanceCheckFromButton();

    Shell &m_shell;
    const Clock &m_clock;
    std::unique_ptr<StateLookup> m_lookup;
    std::unique_ptr<ReminderService> m_service;
    SlidePopup *m_popups = nullptr;
    AlarmSoundPlayer *m_sound = nullptr;
    ReminderOptions *m_options = nullptr;
    QPointer<QGroupBox> m_alarmBox;     // on the options tab
    ReminderSettings m_settings;
    QTimer m_timerOrologio;
    QTimer m_timerControllo;
    QTimer m_timerFlash;
    AlarmMessagePanel *m_panel = nullptr;
    mutable bool m_markerConnected = false;
    // The alarm list is read once the window is up (or at the clock's first
    // tick, whichever comes first).
    bool m_windowShown = false;
    bool m_advanceNoticeOwed = true;
    bool m_autoNoticeRunning = false;
    bool m_hiddenNoticePending = false; // a notice waits for the window to be unlocked
};

} // namespace vk
