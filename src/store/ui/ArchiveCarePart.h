#pragma once

#include "shell/ui/ShellPart.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>

class QThread;

namespace vk {

class Clock;
class Database;
class Shell;

// The care of the archive file while the organizer runs.
//  - Changes made by another program (velmora from a terminal) are noticed
//    at every tick, cheaply, through PRAGMA data_version, and every view
//    reads its lists again (the refresh hooks: agenda, side calendar,
//    counters and, through them, the alarm list); while a dialog is open
//    this waits for it to close.
//  - A few seconds after the start-up, off the interface thread so that
//    the window's first appearance does not wait: the daily safety copy
//    (store/SafetyCopies.h), copied in steps that never hold up a writer
//    and checked (PRAGMA quick_check) in the copy. A damaged archive is
//    reported with the way out, the newest safety copy; no copy is written
//    over the good ones then.
//  - The first tick of a new day writes that day's copy the same way.
class ArchiveCarePart : public QObject, public ShellPart {
    Q_OBJECT
public:
    // Seconds between the end of the start-up and the check with the copy.
    static constexpr int StartDelayMs = 3000;

    explicit ArchiveCarePart(Shell &shell, const Clock *clock = nullptr);
    ~ArchiveCarePart() override;

    // One tick (every second): changes of other programs, a new day.
    void tick();
    // The check and the copy of today, in the background, now.
    void startCheckAndCopy();
    bool checking() const { return m_worker != nullptr; }
    // Waits for the background work and handles its outcome (tests).
    void waitForCheck();
    QTimer &timer() { return m_timer; }

    // ShellPart
    void startupStep(StartupStep step) override;

signals:
    // The check and the copy are over (their outcome handled).
    void checkFinished();

private:
    struct Outcome {
        QDate day;
        QStringList problems;  // of quick_check; empty when sound
        QString copy;          // the copy written, "" when it was there
        QString error;         // what stopped the work
        bool busy = false;     // another program held the archive
    };
    static Outcome checkAndCopy(const QString &archive, const QString &workFolder, const QDate &day);
    void finished(const Outcome &outcome);
    void reportDamage(const QStringList &problems);
    Database *database() const;

    Shell &m_shell;
    const Clock &m_clock;
    QTimer m_timer;
    qint64 m_version = -1;
    bool m_refreshPending = false;
    bool m_started = false;
    QDate m_copyDay;          // the day whose check and copy ran (or run)
    QDateTime m_retryAt;      // after a busy archive
    QThread *m_worker = nullptr;
    bool m_damageReported = false;
    bool m_copyErrorReported = false;
};

} // namespace vk
