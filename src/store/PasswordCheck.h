#pragma once

#include <QObject>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace vk {

// Checks typed texts against the stored password hash on a thread of its
// own: one check costs as long as the hash was made to cost (about 50 ms),
// which on every keystroke of the lock screen would make typing lag.
//
// Only the newest text counts. offer() replaces a text still waiting; a
// text that matches is reported by matched() (in the thread that owns this
// object) only when no newer text was offered meanwhile, so a longer text
// typed after the password never unlocks, and the password unlocks as soon
// as the key that completes it has been checked.
class PasswordCheck : public QObject {
    Q_OBJECT
public:
    explicit PasswordCheck(QObject *parent = nullptr);
    ~PasswordCheck() override;

    // Checks text against stored (the form of store/PasswordHash.h).
    void offer(const QString &text, const QString &stored);
    // Forgets the texts offered: nothing checked so far reports a match.
    void cancel();

signals:
    void matched();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    QString m_text;
    QString m_stored;
    bool m_waiting = false;
    bool m_stop = false;
    quint64 m_offered = 0;   // newest offer; read by the worker under m_mutex
    std::thread m_worker;
};

} // namespace vk
