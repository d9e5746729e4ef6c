// Appointments as VEVENT objects, by the calendar export's and import's own
// rules (calendarobjects).

#include "sync/SyncObjects.h"

#include "agenda/AppointmentStore.h"
#include "interchange/CalendarObjects.h"
#include "store/Uids.h"

namespace vk::sync {

namespace {

// Sync kind for appointments: rows of VLarc66 keyed by codimp. Each row is converted to and from
// calendar data by calendarobjects, using the options' today and advanceDays.
class AppointmentObjects : public TableKind {
public:
    AppointmentObjects(Database &db, const KindOptions &o)
        : TableKind(db, QStringLiteral("VLarc66"), QStringLiteral("codimp")), m_options(o)
    {
    }

    char section() const override { return 'A'; }
    QString caption() const override { return QStringLiteral("Impegni"); }
    QByteArray contentType() const override { return QByteArrayLiteral("text/calendar; charset=utf-8"); }
    QString suffix() const override { return QStringLiteral(".ics"); }

    // A contact with no stored UID gets one new UID per contact in shared->contacts, so its card
    // built later in the same sync can reuse it. Without shared options such a contact gets an
    // empty UID.
    QHash<qint64, QByteArray> objects(const QList<qint64> &codes, QHash<qint64, QString> *uids) override
    {
        UidStore ids(m_db);
        auto contactUid = [&](qint64 codcon) {
            QString uid = ids.uidOf(UidStore::Section::Contact, codcon);
            if (uid.isEmpty() && m_options.shared) {
                QString &pending = m_options.shared->contacts[codcon];
                if (pending.isEmpty())
                    pending = UidStore::newUid();
                uid = pending;
            }
            return uid;
        };
        calendarobjects::Built built =
            calendarobjects::build(m_db, codes, m_options.today, m_options.advanceDays, contactUid);
        *uids = built.uids;
        return built.objects;
    }
    qint64 apply(const QByteArray &object, qint64) override
    {
        const calendarobjects::Applied a = calendarobjects::apply(m_db, object, m_options.today);
        // An applied appointment that names a contact UID is recorded in birthdayLinks. The
        // contact kind checks this before adding a birthday appointment of its own.
        if (a.codimp && !a.contactUid.isEmpty() && m_options.shared)
            m_options.shared->birthdayLinks.insert(a.codimp, a.contactUid);
        return a.codimp;
    }
    // Deletes the appointment row and also forgets its UID mapping, so the code no longer maps to
    // that UID.
    void remove(qint64 code) override
    {
        AppointmentStore(m_db).remove(code);
        UidStore(m_db).forget(UidStore::Section::Appointment, code);
    }

private:
    KindOptions m_options;
};

} // namespace

std::unique_ptr<ObjectKind> makeAppointmentKind(Database &db, const KindOptions &options)
{
    return std::make_unique<AppointmentObjects>(db, options);
}

} // namespace vk::sync
