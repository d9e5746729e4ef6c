/*
 * Runs password checks on one worker thread, fed from the owning thread by offer() and cancel().
 * Each offer or cancel bumps m_offered under m_mutex. The worker copies the waiting text and runs
 * the slow verify outside the lock. It reports a match only if the counter still equals the value
 * it copied, and checks that again in the owner's thread before matched() is emitted. The
 * destructor sets m_stop, wakes the worker and joins it.
 */
#include "store/PasswordCheck.h"

#include "store/PasswordHash.h"

#include <utility>

namespace vk {

// The thread starts here, in the initializer list; m_worker is declared last, so the mutex, the
// condition and the fields that run() touches already exist.
PasswordCheck::PasswordCheck(QObject *parent) : QObject(parent), m_worker([this] { run(); }) {}

PasswordCheck::~PasswordCheck()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_worker.join();
}

void PasswordCheck::offer(const QString &text, const QString &stored)
{
    {
        std::lock_guard lock(m_mutex);
        // The counter is what makes an earlier text stale: a check that finishes after this line
        // compares its copy against the new value and stays silent.
        ++m_offered;
        m_text = text;
        m_stored = stored;
        m_waiting = true;
    }
    m_wake.notify_one();
}

void PasswordCheck::cancel()
{
    std::lock_guard lock(m_mutex);
    ++m_offered;
    m_text.clear();
    m_stored.clear();
    m_waiting = false;
}

void PasswordCheck::run()
{
    for (;;) {
        QString text, stored;
        quint64 offer = 0;
        {
            std::unique_lock lock(m_mutex);
            // The predicate guards against spurious wakeups; a stop request wins over a waiting
            // text.
            m_wake.wait(lock, [this] { return m_stop || m_waiting; });
            if (m_stop)
                return;
            text = std::exchange(m_text, QString());
            stored = std::exchange(m_stored, QString());
            offer = m_offered;
            m_waiting = false;
        }
        // The slow hash runs with the lock released, so offer() and cancel() never wait behind it.
        if (!password::verify(text, stored))
            continue;
        {
            std::lock_guard lock(m_mutex);
            if (m_stop)
                return;
            if (offer != m_offered)
                continue;
        }
        // Decided in the owner's thread, where offers are made: a newer offer
        // (a further key, or the lock gone) makes this match stale.
        QMetaObject::invokeMethod(
            this,
            [this, offer] {
                bool newest = false;
                {
                    std::lock_guard lock(m_mutex);
                    newest = offer == m_offered;
                }
                if (newest)
                    emit matched();
            },
            Qt::QueuedConnection);
    }
}

} // namespace vk
