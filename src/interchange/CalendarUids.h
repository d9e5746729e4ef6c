#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace vk {

class Database;

// The calendar identities (iCalendar UID) the archive knows, in VLics20:
// which appointment each event became, so that a second import of the same
// event updates it instead of adding a copy. An event that became one
// appointment has one link without day; an event expanded into one-shot
// appointments has one link per occurrence day.
class CalendarUids {
public:
    explicit CalendarUids(Database &db) : m_db(db) {}

    struct Link {
        QDate giorno;       // invalid for the link of a whole event
        qint64 codimp = 0;
        QString flag;       // of the appointment; empty when it is gone
    };
    QList<Link> linksOf(const QString &uid);

    // Links uid (and the occurrence day, when valid) to codimp. A whole
    // event has one link: linking it again replaces the earlier one.
    void link(const QString &uid, const QDate &giorno, qint64 codimp);
    // Forgets the links to codimp.
    void unlinkAppointment(qint64 codimp);
    // The exported appointments, each under its own UID, in one transaction.
    void rememberExported(const QList<QPair<QString, qint64>> &uids);

private:
    Database &m_db;
};

} // namespace vk
