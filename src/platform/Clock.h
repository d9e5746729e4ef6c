#pragma once

#include <QDateTime>

namespace vk {

// Where the program reads the time of day. Everything that rings, blinks
// or notices a new day asks a Clock, so that tests can move time by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

// The machine's local time.
class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    static const SystemClock &instance();

    // For a process that ends within its task (the command line): the
    // machine's zone read once. Left unnamed, the C library checks the zone
    // file again at every conversion of a local time (an import converts
    // three times per event). A program that runs for days does not call it,
    // so that it follows a change of the machine's zone.
    static void settleZoneForRun();
};

// A clock that stands still until told otherwise (tests, previews).
class ManualClock : public Clock {
public:
    explicit ManualClock(const QDateTime &start = QDateTime::currentDateTime()) : m_now(start) {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime &t) { m_now = t; }
    void advanceMs(qint64 ms) { m_now = m_now.addMSecs(ms); }
    void advanceSecs(qint64 s) { m_now = m_now.addSecs(s); }

private:
    QDateTime m_now;
};

} // namespace vk
