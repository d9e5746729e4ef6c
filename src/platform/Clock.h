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
