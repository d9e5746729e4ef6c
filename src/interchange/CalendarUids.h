#pragma once

#include "store/Uids.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace vk {

class Database;
class Query;

// The calendar identities (iCalendar UID) of the appointments, in VLuid27
// (see UidStore): the UID each appointment goes out with, and which
// appointments an event of another calendar became, so that a second import
// of the same event updates them instead of adding copies. An event that
// became one appointment is that appointment's own UID; an event expanded
// into one-shot appointments has one link per occurrence day.
class CalendarUids {
public:
    explicit CalendarUids(Database &db);
    ~CalendarUids();

    // The appointment a whole event names in this archive (still present).
    std::optional<qint64> appointmentOf(const QString &uid);

    struct Link {
        QDate giorno;
        qint64 codimp = 0;
        QString flag;       // of the appointment; empty when it is gone
    };
    // The occurrences of an expanded event, by day.
    QList<Link> occurrencesOf(const QString &uid);

    // Both at once, in one look.
    struct Held {
        std::optional<qint64> appointment;
        bool own = false;   // the UID is that appointment's own already
        bool unclaimed = false; // no row of the archive names the UID
        QList<Link> occurrences;
    };
    Held heldBy(const QString &uid);
    void linkOccurrence(const QString &uid, const QDate &giorno, qint64 codimp);

    // The event's UID becomes the appointment's own (it came from another
    // calendar), unless it is an old-form UID, which is never taken over.
    // fresh: the appointment was just made and has no UID yet.
    // unclaimed: heldBy() found no row naming the UID.
    void keep(const QString &uid, qint64 codimp, bool fresh = false, bool unclaimed = false);
    // Forgets every identity of the appointment.
    void unlinkAppointment(qint64 codimp);

    // The UIDs the appointments go out with: their own, or new ones, stored.
    QHash<qint64, QString> issue(const QList<qint64> &codimps);
    // The same without writing: new UIDs for those without one are not kept
    // (an archive opened read-only).
    QHash<qint64, QString> peek(const QList<qint64> &codimps);

private:
    Database &m_db;
    UidStore m_store;
    std::unique_ptr<Query> m_held; // heldBy(), kept prepared
};

} // namespace vk
