#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace vk {

class Database;

// Appointments one by one as calendar objects of their own, for a calendar
// server: each is a VCALENDAR holding one VEVENT (and the time zone it
// uses), written by the export's rules (CalendarExport), and read back by
// the import's (CalendarImport). What only the organizer knows of the
// appointment (contact search, suspension, the done marks, "delete after its
// day", the yearly start-year flag) rides along in X-VELMORA-LOCALE, which
// other calendars keep untouched, so that two copies of the organizer agree
// fully.
namespace calendarobjects {

struct Built {
    QHash<qint64, QByteArray> objects; // by codimp
    QHash<qint64, QString> uids;       // the UID each went out under
};

// The UID a contact goes out with (for the link of a birthday).
using ContactUid = std::function<QString(qint64 codcon)>;

// The objects of the appointments named. Their UIDs are their own, or new
// ones that are not kept: the caller keeps them once the server has them.
// A birthday names its contact by the contact's UID.
Built build(Database &db, const QList<qint64> &codimps, const QDate &today, int advanceDays,
            const ContactUid &contactUid = {});

struct Applied {
    qint64 codimp = 0;  // the appointment it is now; 0 when it became none
                        // or several (expanded, skipped)
    QString remark;
    QString contactUid; // a birthday: the UID of its contact, to link once
                        // the contacts are in
};
// Reads one object into the appointments (inside the caller's transaction):
// the appointment whose UID this archive holds is updated, else one is added.
Applied apply(Database &db, const QByteArray &object, const QDate &today);

// The UID of the contact whose birthday the object is, as the organizer's
// other copy named it; empty for any other object.
QString birthdayContact(const QByteArray &object);

// The object without its "never done" mark (a date some way before the day
// the appointment was made, different on each copy that made its own):
// what two copies compare of a birthday each made from the same card.
QByteArray withoutNeverDone(const QByteArray &object);

} // namespace calendarobjects
} // namespace vk
