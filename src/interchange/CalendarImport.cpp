#include "interchange/CalendarImport.h"
#include "platform/Clock.h"

#include "agenda/AppointmentDays.h"
#include "agenda/AppointmentStore.h"
#include "interchange/CalendarUids.h"
#include "interchange/EventPlan.h"
#include "interchange/IcsFile.h"
#include "agenda/TimeText.h"
#include "store/Database.h"
#include "store/DbError.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <memory>

namespace vk {

using ical::EventGroup;
using ical::EventPlan;

namespace {

// The events of every calendar of the file, grouped by UID. An event
// without UID gets one from its content, so that importing it twice still
// updates; a changed occurrence whose event is not in the file stands alone.
QList<EventGroup> groupEvents(const ical::IcsFile &file, std::vector<std::unique_ptr<ical::ZoneResolver>> &zones)
{
    QList<EventGroup> groups;
    for (icalcomponent *cal : file.calendars()) {
        zones.push_back(std::make_unique<ical::ZoneResolver>(cal));
        const ical::ZoneResolver *resolver = zones.back().get();
        QMap<QString, int> byUid;
        QList<icalcomponent *> changed;
        for (icalcomponent *ev = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); ev;
             ev = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
            if (icalcomponent_get_first_property(ev, ICAL_RECURRENCEID_PROPERTY)) {
                changed << ev;
                continue;
            }
            QString uid = ical::text(icalcomponent_get_uid(ev)).trimmed();
            if (uid.isEmpty()) {
                char *raw = icalcomponent_as_ical_string_r(ev);
                uid = QStringLiteral("senza-uid-")
                      + QString::fromLatin1(QCryptographicHash::hash(QByteArray(raw), QCryptographicHash::Sha1).toHex());
                icalmemory_free_buffer(raw);
            }
            byUid.insert(uid, int(groups.size()));
            groups << EventGroup{uid, ev, {}, resolver};
        }
        for (icalcomponent *ev : changed) {
            const QString uid = ical::text(icalcomponent_get_uid(ev)).trimmed();
            const auto it = byUid.constFind(uid);
            if (it != byUid.constEnd()) {
                groups[*it].overrides << ev;
            } else {
                const QString rid = ical::text(icaltime_as_ical_string(icalcomponent_get_recurrenceid(ev)));
                groups << EventGroup{uid + QLatin1Char('/') + rid, ev, {}, resolver};
            }
        }
    }
    return groups;
}

QString quoted(const QString &summary)
{
    return QStringLiteral("\u00AB%1\u00BB").arg(summary.isEmpty() ? QStringLiteral("Senza titolo") : summary);
}

// Applies the plans of one file to the archive.
class Importer {
public:
    Importer(Database &db, const QDate &today, CalendarImportReport &report)
        : m_db(db), m_store(db), m_uids(db), m_today(today), m_report(report),
          m_days(db, today, today.addYears(CalendarImport::CheckedYears)),
          m_sep(timetext::StoredSeparator)
    {
    }

    void apply(const EventGroup &group)
    {
        EventPlan plan(group, m_sep);
        ImportedEvent ev;
        ev.uid = group.uid;
        ev.summary = plan.summary();
        if (plan.shape() == EventPlan::Shape::Skip) {
            ev.remark = plan.reason();
            record(ev);
            return;
        }
        if (plan.shape() != EventPlan::Shape::Expand && !placeOne(plan, ev))
            plan.expandInstead(ev.remark);
        if (plan.shape() == EventPlan::Shape::Expand)
            expand(plan, ev);
        record(ev);
    }

private:
    // One appointment for the event; false when its kind would not keep the
    // calendar's days and the event is to be expanded instead.
    bool placeOne(const EventPlan &plan, ImportedEvent &ev)
    {
        const QList<CalendarUids::Link> links = m_uids.linksOf(ev.uid);
        std::optional<qint64> existing;
        for (const CalendarUids::Link &l : links)
            if (!l.giorno.isValid() && !l.flag.isEmpty())
                existing = l.codimp;
        const AppointmentDraft &draft = plan.draft();
        qint64 codimp = 0;
        bool updated = false;
        if (existing) {
            auto stored = m_store.load(*existing, m_sep, m_today);
            if (stored && stored->draft.kind == draft.kind) {
                m_store.update(*existing, merged(stored->draft, draft), m_today);
                codimp = *existing;
            } else {
                removeAppointment(*existing);
            }
            updated = true;
        }
        if (!codimp)
            codimp = m_store.insert(draft, m_today);
        m_uids.link(ev.uid, QDate(), codimp);
        dropFutureOccurrences(links, {});

        if (plan.shape() == EventPlan::Shape::Kind) {
            const QDate last = m_days.last();
            const QSet<QDate> ours = m_days.of(codimp);
            const QSet<QDate> theirs = plan.occurrences(m_today, last, 5000).days();
            if (ours != theirs) {
                QList<QDate> differ = QList<QDate>((ours - theirs).cbegin(), (ours - theirs).cend())
                                      + QList<QDate>((theirs - ours).cbegin(), (theirs - ours).cend());
                const QDate firstDiff = *std::min_element(differ.cbegin(), differ.cend());
                if (plan.hasExceptions() && firstDiff < m_today.addYears(1)) {
                    removeAppointment(codimp);
                    ev.remark = QStringLiteral("eccezioni che un impegno %1 non può tenere")
                                    .arg(kindAdjective(draft.kind));
                    m_pendingUpdate = updated;
                    return false;
                }
                ev.remark = QStringLiteral("dal %1 i giorni non coincidono con quelli del calendario: %2")
                                .arg(firstDiff.toString(QStringLiteral("dd/MM/yyyy")), plan.ruleNote());
            }
        }
        ev.codimps = {codimp};
        ev.outcome = updated ? ImportedEvent::Outcome::Updated : ImportedEvent::Outcome::Imported;
        return true;
    }

    void expand(const EventPlan &plan, ImportedEvent &ev)
    {
        const QDate last = m_today.addYears(1).addDays(-1);
        const ical::Expansion occ = plan.occurrences(m_today, last, CalendarImport::MaxExpanded);
        const QList<CalendarUids::Link> links = m_uids.linksOf(ev.uid);
        bool updated = m_pendingUpdate;
        m_pendingUpdate = false;
        for (const CalendarUids::Link &l : links) {
            if (!l.giorno.isValid()) {
                if (!l.flag.isEmpty())
                    removeAppointment(l.codimp);
                updated = true;
            }
        }
        QMap<QDate, qint64> earlier; // the occurrences imported before, by day
        for (const CalendarUids::Link &l : links)
            if (l.giorno.isValid() && !l.flag.isEmpty())
                earlier.insert(l.giorno, l.codimp);
        QSet<qint64> kept;
        for (const ical::Occurrence &o : occ.occurrences) {
            const AppointmentDraft draft = plan.occurrenceDraft(o);
            const qint64 before = earlier.take(o.firstDay);
            qint64 codimp = 0;
            if (before) {
                auto stored = m_store.load(before, m_sep, m_today);
                if (stored && stored->draft.kind == Kind::OneShot) {
                    m_store.update(before, merged(stored->draft, draft), m_today);
                    codimp = before;
                    updated = true;
                }
            }
            if (!codimp) {
                codimp = m_store.insert(draft, m_today);
                m_uids.link(ev.uid, o.firstDay, codimp);
            }
            kept.insert(codimp);
            ev.codimps << codimp;
        }
        if (dropFutureOccurrences(links, kept))
            updated = true;
        const int n = int(occ.occurrences.size());
        if (n == 0 && !updated) {
            ev.outcome = ImportedEvent::Outcome::Skipped;
            ev.remark = QStringLiteral("%1: nessuna data nel prossimo anno").arg(plan.reason());
            return;
        }
        ev.outcome = ImportedEvent::Outcome::Expanded;
        ev.remark = QStringLiteral("%1: %2 %3 per il prossimo anno%4")
                        .arg(plan.reason())
                        .arg(n)
                        .arg(n == 1 ? QStringLiteral("impegno giornaliero") : QStringLiteral("impegni giornalieri"))
                        .arg(occ.truncated ? QStringLiteral(" (solo i primi %1)").arg(CalendarImport::MaxExpanded)
                                           : QString());
    }

    // Occurrences of an earlier import from today on that the calendar no
    // longer has go; the past ones stay. True when any went.
    bool dropFutureOccurrences(const QList<CalendarUids::Link> &links, const QSet<qint64> &kept)
    {
        bool any = false;
        for (const CalendarUids::Link &l : links) {
            if (l.giorno.isValid() && l.giorno >= m_today && !kept.contains(l.codimp)) {
                if (!l.flag.isEmpty())
                    removeAppointment(l.codimp);
                else
                    m_uids.unlinkAppointment(l.codimp);
                any = true;
            }
        }
        return any;
    }

    void removeAppointment(qint64 codimp)
    {
        m_store.remove(codimp);
        m_uids.unlinkAppointment(codimp);
    }

    // What the calendar carries, over what it does not (contact search,
    // suspension, the start-year and delete-after options).
    static AppointmentDraft merged(const AppointmentDraft &stored, const AppointmentDraft &fromCalendar)
    {
        AppointmentDraft d = fromCalendar;
        d.search = stored.search;
        d.suspended = stored.suspended;
        d.birthdayKey = stored.birthdayKey;
        if (d.attachment.isEmpty())
            d.attachment = stored.attachment;
        if (d.kind == Kind::Yearly)
            d.hasStartYear = stored.hasStartYear;
        if (d.kind == Kind::OneShot && !d.torment)
            d.deleteAfter = stored.deleteAfter;
        return d;
    }

    static QString kindAdjective(Kind k)
    {
        switch (k) {
        case Kind::OneShot: return QStringLiteral("giornaliero");
        case Kind::Yearly: return QStringLiteral("annuale");
        case Kind::Monthly: return QStringLiteral("mensile");
        case Kind::Weekly: return QStringLiteral("settimanale");
        }
        return {};
    }

    void record(ImportedEvent &ev)
    {
        switch (ev.outcome) {
        case ImportedEvent::Outcome::Imported: ++m_report.imported; break;
        case ImportedEvent::Outcome::Updated: ++m_report.updated; break;
        case ImportedEvent::Outcome::Expanded:
            ++m_report.expanded;
            m_report.expandedAppointments += int(ev.codimps.size());
            break;
        case ImportedEvent::Outcome::Skipped: ++m_report.skipped; break;
        }
        m_report.events << ev;
    }

    Database &m_db;
    AppointmentStore m_store;
    CalendarUids m_uids;
    QDate m_today;
    CalendarImportReport &m_report;
    AppointmentDays m_days;
    QChar m_sep;
    bool m_pendingUpdate = false;
};

} // namespace

QStringList CalendarImportReport::remarks() const
{
    QStringList lines;
    for (const ImportedEvent &e : events) {
        if (e.remark.isEmpty())
            continue;
        const QString what = e.outcome == ImportedEvent::Outcome::Skipped ? QStringLiteral("saltato, ")
                             : e.outcome == ImportedEvent::Outcome::Expanded ? QStringLiteral("espanso, ")
                                                                              : QString();
        lines << QStringLiteral("%1: %2%3").arg(quoted(e.summary), what, e.remark);
    }
    return lines;
}

QString CalendarImportReport::text() const
{
    if (refused)
        return refusal + QStringLiteral("\nL'archivio non è stato modificato.");
    if (cancelled)
        return QStringLiteral("Importazione annullata: l'archivio non è stato modificato.");
    QStringList lines;
    if (dryRun)
        lines << QStringLiteral("Prova: l'archivio non è stato modificato.");
    lines << QStringLiteral("Importati: %1").arg(imported) << QStringLiteral("Aggiornati: %1").arg(updated)
          << QStringLiteral("Espansi: %1 (impegni giornalieri creati: %2)").arg(expanded).arg(expandedAppointments)
          << QStringLiteral("Saltati: %1").arg(skipped);
    const QStringList more = remarks();
    if (!more.isEmpty())
        lines << QString() << more;
    return lines.join(QLatin1Char('\n'));
}

CalendarImport::CalendarImport(Database &db, CalendarImportOptions options)
    : m_db(db), m_options(std::move(options))
{
    if (!m_options.today.isValid())
        m_options.today = SystemClock::instance().today();
}

CalendarImportReport CalendarImport::importFile(const QString &path, const Progress &progress)
{
    CalendarImportReport report;
    report.dryRun = m_options.dryRun;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report.refused = true;
        report.refusal = QStringLiteral("Non riesco ad aprire il file \"%1\".").arg(path);
        return report;
    }
    if (file.size() > MaxFileBytes) {
        report.refused = true;
        report.refusal = QStringLiteral("Il file è troppo grande (più di %1 MB): non lo importo.")
                             .arg(MaxFileBytes / (1024 * 1024));
        return report;
    }
    return importData(file.readAll(), progress);
}

CalendarImportReport CalendarImport::importData(const QByteArray &data, const Progress &progress)
{
    CalendarImportReport report;
    report.dryRun = m_options.dryRun;
    if (data.size() > MaxFileBytes) {
        report.refused = true;
        report.refusal = QStringLiteral("Il file è troppo grande (più di %1 MB): non lo importo.")
                             .arg(MaxFileBytes / (1024 * 1024));
        return report;
    }
    const ical::IcsFile file = ical::IcsFile::read(data);
    if (file.refused()) {
        report.refused = true;
        report.refusal = file.refusal();
        return report;
    }
    std::vector<std::unique_ptr<ical::ZoneResolver>> zones;
    const QList<EventGroup> groups = groupEvents(file, zones);

    m_db.begin();
    try {
        Importer importer(m_db, m_options.today, report);
        for (int i = 0; i < groups.size(); ++i) {
            if (progress && !progress(i, int(groups.size()))) {
                report.cancelled = true;
                break;
            }
            importer.apply(groups.at(i));
        }
    } catch (...) {
        m_db.rollback();
        throw;
    }
    if (m_options.dryRun || report.cancelled)
        m_db.rollback();
    else
        m_db.commit();
    if (progress)
        progress(int(groups.size()), int(groups.size()));
    return report;
}

} // namespace vk
