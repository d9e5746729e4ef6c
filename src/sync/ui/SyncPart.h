#pragma once

#include "shell/ui/ShellPart.h"

#include <QObject>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;

namespace vk {

class Shell;

namespace sync {
struct JobOutcome;
struct JobRequest;
}

// The "Sincronizzazione" box of the options tab: the server, the user and
// the password (kept in the desktop keyring, never in the archive), the
// collections to choose from once connected, the automatic sync (every N
// minutes, at start) and "Sincronizza ora", with the last result and its
// time. Every talk with the server runs on a thread of its own; progress and
// errors show in the box, never in a modal message. No sync in read-only
// mode, nor while the lock screen is up unless the user allowed it.
class SyncPart : public QObject, public ShellPart {
    Q_OBJECT
public:
    explicit SyncPart(Shell &shell);

    void settingsLoaded() override;
    void windowShown() override;
    void readOnlyChanged(bool on) override;

    void connectToServer();   // "Connetti"
    void save();              // "Salva"
    void syncNow();           // "Sincronizza ora"
    bool running() const { return m_running; }

signals:
    void finished(bool ok);

private:
    sync::JobRequest request() const;
    void showAccount();
    void discovered(const sync::JobOutcome &outcome);
    void synced(const sync::JobOutcome &outcome);
    void automatic();
    void setStatus(const QString &text);
    void updateButtons();

    Shell &m_shell;
    QLineEdit *m_server = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QCheckBox *m_http = nullptr;
    QComboBox *m_calendar = nullptr;
    QComboBox *m_tasks = nullptr;
    QComboBox *m_book = nullptr;
    QSpinBox *m_minutes = nullptr;
    QCheckBox *m_atStart = nullptr;
    QCheckBox *m_whileLocked = nullptr;
    QPushButton *m_connect = nullptr;
    QPushButton *m_trust = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_now = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_result = nullptr;
    QTimer *m_timer = nullptr;
    QString m_fingerprint;        // trusted for this account
    QString m_refused;            // the last certificate refused
    bool m_running = false;
};

} // namespace vk
