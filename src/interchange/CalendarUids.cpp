/*
 * Keeps the calendar identities of appointments in VLuid27 by way of a UidStore fixed to the
 * appointment section, and adds its own queries that join those rows to the appointments in
 * VLarc66. Rows of tipo 'G' that carry a day link one occurrence of an expanded event to a
 * one-shot appointment; rows without a day name a whole appointment. heldBy() reads both kinds in
 * one query, and its query object is made on first use and reused by later calls. issue() stores
 * the UIDs it hands out, while peek() writes nothing.
 */
#include "interchange/CalendarUids.h"

#include "store/Database.h"
#include "store/Query.h"

namespace vk {

namespace {
constexpr UidStore::Section Appointments = UidStore::Section::Appointment;
}

CalendarUids::CalendarUids(Database &db) : m_db(db), m_store(db) {}

CalendarUids::~CalendarUids() = default;

std::optional<qint64> CalendarUids::appointmentOf(const QString &uid)
{
    return m_store.rowOf(Appointments, uid);
}

QList<CalendarUids::Link> CalendarUids::occurrencesOf(const QString &uid)
{
    Query q(m_db);
    // The LEFT JOIN keeps a link whose appointment is gone; its flag then comes back empty.
    q.add(QStringLiteral("SELECT u.giorno, u.codice, a.flag FROM VLuid27 u"));
    q.add(QStringLiteral("LEFT JOIN VLarc66 a ON a.codimp = u.codice"));
    q.add(QStringLiteral("WHERE u.uid = :uid AND u.giorno IS NOT NULL AND u.sezione = 'A' AND u.tipo = 'G'"));
    q.add(QStringLiteral("ORDER BY u.giorno"));
    q.setText(QStringLiteral("uid"), uid);
    q.open();
    QList<Link> links;
    for (int r = 0; r < q.rowCount(); ++r)
        links << Link{Query::toDate(q.valueAt(r, 0)), q.valueAt(r, 1).toLongLong(), Query::toText(q.valueAt(r, 2))};
    return links;
}

CalendarUids::Held CalendarUids::heldBy(const QString &uid)
{
    Held held;
    if (uid.isEmpty())
        return held;
    if (!m_held) {
        m_held = std::make_unique<Query>(m_db);
        m_held->keepPrepared();
    }
    Query &q = *m_held;
    q.clear();
    q.add(QStringLiteral("SELECT u.giorno, u.codice, a.flag, u.tipo FROM VLuid27 u"));
    q.add(QStringLiteral("LEFT JOIN VLarc66 a ON a.codimp = u.codice"));
    q.add(QStringLiteral("WHERE u.uid = :uid AND u.sezione = 'A'"));
    // A false comparison sorts before a true one, so for the same day a row of any other tipo
    // comes before a 'V' row, and among equals the highest coduid comes first; the loop below
    // keeps only the first appointment row it meets.
    q.add(QStringLiteral("ORDER BY u.giorno, u.tipo = 'V', u.coduid DESC"));
    q.setText(QStringLiteral("uid"), uid);
    q.open();
    // Set only when no row at all names the UID, occurrence links included.
    held.unclaimed = q.isEmpty();
    for (int r = 0; r < q.rowCount(); ++r) {
        const QVariant day = q.valueAt(r, 0);
        const QString flag = Query::toText(q.valueAt(r, 2));
        if (Query::toText(q.valueAt(r, 3)) == QLatin1String("G")) {
            if (!day.isNull())
                held.occurrences << Link{Query::toDate(day), q.valueAt(r, 1).toLongLong(), flag};
        } else if (day.isNull() && !flag.isEmpty() && !held.appointment) {
            held.appointment = q.valueAt(r, 1).toLongLong();
            held.own = Query::toText(q.valueAt(r, 3)) != QLatin1String("V");
        }
    }
    return held;
}

void CalendarUids::linkOccurrence(const QString &uid, const QDate &giorno, qint64 codimp)
{
    Query q(m_db);
    q.setSql(QStringLiteral("INSERT INTO VLuid27 (sezione, codice, uid, giorno, tipo) "
                            "VALUES ('A', :codice, :uid, :giorno, 'G')"));
    q.setInt(QStringLiteral("codice"), codimp);
    q.setText(QStringLiteral("uid"), uid);
    q.setDate(QStringLiteral("giorno"), giorno);
    q.exec();
}

void CalendarUids::keep(const QString &uid, qint64 codimp, bool fresh, bool unclaimed)
{
    // Nothing is written for an empty or old-form UID, nor when an existing appointment already
    // holds this same UID.
    if (uid.isEmpty() || UidStore::isOldForm(uid) || (!fresh && m_store.uidOf(Appointments, codimp) == uid))
        return;
    m_store.keep(Appointments, codimp, uid, fresh, unclaimed);
}

void CalendarUids::unlinkAppointment(qint64 codimp)
{
    m_store.forget(Appointments, codimp);
}

QHash<qint64, QString> CalendarUids::issue(const QList<qint64> &codimps)
{
    return m_store.issue(Appointments, codimps);
}

QHash<qint64, QString> CalendarUids::peek(const QList<qint64> &codimps)
{
    QHash<qint64, QString> out;
    for (const qint64 c : codimps) {
        QString uid = m_store.uidOf(Appointments, c);
        // The new UID is not stored, so two peeks of an appointment without one give two different
        // UIDs.
        out.insert(c, uid.isEmpty() ? UidStore::newUid() : uid);
    }
    return out;
}

} // namespace vk
