/*
 * Watches the open archive while the organizer runs and writes the daily checked safety copy in
 * the background. After the Finish start-up step, a one-second timer drives tick(). tick()
 * compares the archive's data version to notice outside changes and has the shell refresh its
 * views. It also calls startCheckAndCopy() again on a new day, or once the retry time after a busy
 * archive has passed. The copy runs on a worker thread through the static checkAndCopy(), and its
 * Outcome comes back to finished() on this object's thread. finished() deletes the worker,
 * schedules retries and reports damage or errors once per run.
 */
#include "store/ui/ArchiveCarePart.h"

#include "platform/Clock.h"
#include "platform/ui/Messages.h"
#include "shell/AppState.h"
#include "shell/ui/Shell.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/SafetyCopies.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace vk {

ArchiveCarePart::ArchiveCarePart(Shell &shell, const Clock *clock)
    : QObject(shell.dialogParent()),
      m_shell(shell),
      m_clock(clock ? *clock : shell.state().clock())
{
    setObjectName(QStringLiteral("ArchiveCare"));
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &ArchiveCarePart::tick);
}

ArchiveCarePart::~ArchiveCarePart()
{
    // The copy in progress is finished, never cut short.
    if (m_worker) {
        // Waiting keeps the thread, which captures this, from running on after the object is gone.
        m_worker->wait();
        delete m_worker;
    }
}

Database *ArchiveCarePart::database() const
{
    Database *db = m_shell.state().database();
    // A closed database counts as none, so every caller skips its work.
    return db && db->isOpen() ? db : nullptr;
}

void ArchiveCarePart::startupStep(StartupStep step)
{
    // Only the last start-up step starts the care, and only with an open archive.
    if (step != StartupStep::Finish || !database())
        return;
    try {
        m_version = database()->dataVersion();
    } catch (const DbError &) {
        // -1 marks an unknown version; tick() then takes its next reading as the base without a
        // refresh.
        m_version = -1;
    }
    m_timer.start();
    // The delayed start is skipped when startCheckAndCopy() has already run.
    QTimer::singleShot(StartDelayMs, this, [this] {
        if (!m_started)
            startCheckAndCopy();
    });
}

void ArchiveCarePart::tick()
{
    Database *db = database();
    if (!db)
        return;
    try {
        const qint64 version = db->dataVersion();
        // Example: readings 5 then 6 mark a refresh; the first reading after -1 only stores the
        // version.
        if (m_version >= 0 && version != m_version)
            m_refreshPending = true;
        m_version = version;
    } catch (const DbError &) {
        // Busy: the next tick asks again.
    }
    // Lists are not read again under an open dialog: it may be working on
    // one of their rows. The alarm clock reads its list at every minute
    // anyway.
    if (m_refreshPending && !QApplication::activeModalWidget()) {
        m_refreshPending = false;
        m_shell.refreshViews();
    }
    // Day checks begin only after the first check has started, and never while one is running.
    if (!m_started || checking())
        return;
    // newDay means the last copy ran on an earlier day. retry means a busy archive cleared
    // m_copyDay and the waiting time has passed.
    const bool newDay = m_copyDay.isValid() && m_clock.today() != m_copyDay;
    const bool retry = !m_copyDay.isValid() && m_retryAt.isValid() && m_clock.now() >= m_retryAt;
    if (newDay || retry)
        startCheckAndCopy();
}

ArchiveCarePart::Outcome ArchiveCarePart::checkAndCopy(const QString &archive, const QString &workFolder,
                                                       const QDate &day)
{
    Outcome o;
    o.day = day;
    // The copy reads the archive on connections of its own, in steps, and
    // the check runs on the copy: the archive is never locked for long.
    try {
        // A DbError fills busy and error instead of the copy's path.
        o.copy = safetycopy::write(archive, workFolder, day, &o.problems);
    } catch (const DbError &e) {
        o.busy = e.busy();
        o.error = e.plainMessage();
    }
    return o;
}

void ArchiveCarePart::startCheckAndCopy()
{
    Database *db = database();
    if (!db || checking())
        return;
    // m_copyDay is set before the work ends, so tick() never starts the same day twice.
    m_started = true;
    const QDate day = m_clock.today();
    m_copyDay = day;
    const QString archive = db->filePath();
    // Without a work folder in the state, the folder that holds the archive is used.
    const QString workFolder = m_shell.state().workFolder.isEmpty() ? QFileInfo(archive).absolutePath()
                                                                      : m_shell.state().workFolder;
    // The worker gets copies of the values it needs and calls only the static checkAndCopy(). The
    // queued call runs finished() on this object's thread.
    m_worker = QThread::create([this, archive, workFolder, day] {
        const Outcome o = checkAndCopy(archive, workFolder, day);
        QMetaObject::invokeMethod(this, [this, o] { finished(o); }, Qt::QueuedConnection);
    });
    m_worker->setObjectName(QStringLiteral("ArchiveCare"));
    m_worker->start(QThread::LowPriority);
}

void ArchiveCarePart::waitForCheck()
{
    if (!m_worker)
        return;
    m_worker->wait();
    // Delivers the queued finished() call at once, so the outcome has been handled when this
    // returns.
    QCoreApplication::sendPostedEvents(this);
}

void ArchiveCarePart::finished(const Outcome &o)
{
    if (m_worker) {
        // The thread has already queued its result, so this wait is short.
        m_worker->wait();
        delete m_worker;
        m_worker = nullptr;
    }
    if (o.busy) {
        // Another program holds the archive: a minute later, again.
        m_copyDay = QDate();
        m_retryAt = m_clock.now().addSecs(60);
    } else if (!o.problems.isEmpty()) {
        reportDamage(o.problems);
    } else if (!o.error.isEmpty() && !m_copyErrorReported) {
        m_copyErrorReported = true;
        Messages::warning(QStringLiteral("Non sono riuscito a scrivere la copia di sicurezza di oggi:\n%1").arg(o.error),
                          m_shell.dialogParent());
    }
    // Emitted for every outcome, busy ones included.
    emit checkFinished();
}

void ArchiveCarePart::reportDamage(const QStringList &problems)
{
    // Shown at most once per run.
    if (m_damageReported)
        return;
    m_damageReported = true;
    const AppState &s = m_shell.state();
    const QString work = s.workFolder;
    const QString copy = safetycopy::latest(work);
    const QString archive = QDir::toNativeSeparators(database() ? database()->filePath() : QString());
    QString way;
    if (copy.isEmpty())
        way = QStringLiteral("Non ci sono copie di sicurezza in \"%1\": se hai un tuo backup, copialo nella "
                             "cartella di lavoro col nome restore.abs e riavviami.")
                  .arg(QDir::toNativeSeparators(safetycopy::folder(work)));
    else
        way = QStringLiteral("Per non perdere altro lavoro ripristina la copia di sicurezza più recente: chiudimi, "
                             "copia \"%1\" nella cartella \"%2\" col nome restore.abs e riavviami; al prossimo "
                             "avvio la userò al posto dell'archivio danneggiato, che terrò da parte.")
                  .arg(QDir::toNativeSeparators(copy), QDir::toNativeSeparators(work));
    // Only the first problem is shown, cut to 200 characters.
    Messages::warning(QStringLiteral("L'archivio \"%1\" risulta danneggiato (%2).\n%3")
                          .arg(archive, problems.first().left(200), way),
                      m_shell.dialogParent());
}

} // namespace vk
