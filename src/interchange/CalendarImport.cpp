#include "interchange/CalendarImport.h"
#include "platform/Clock.h"

#include "agenda/AppointmentDays.h"
#include "agenda/AppointmentStore.h"
#include "agenda/TimeText.h"
#include "interchange/CalendarUids.h"
#include "interchange/EventPlan.h"
#include "interchange/ImportStatements.h"
#include "interchange/IcsReader.h"
#include "platform/InputFile.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/Query.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace vk {

using ical::EventGroup;
using ical::EventPlan;

namespace {

// The events of one calendar file grouped by UID: an event and the
// occurrences it changes (RECURRENCE-ID) that the same calendar holds. An
// event without UID gets one from its content once it is read, so that
// importing it twice still updates; a changed occurrence whose event is not
// in its calendar stands alone.
struct SpanGroup {
    int master = -1;
    QList<int> overrides;
};

QList<SpanGroup> groupSpans(const ical::IcsReader &reader)
{
    const QList<ical::EventSpan> &spans = reader.events();
    QList<SpanGroup> groups;
    groups.reserve(spans.size());
    qsizetype first = 0;
    while (first < spans.size()) {
        const int calendar = spans.at(first).calendar;
        qsizetype end = first;
        bool anyChanged = false;
        for (; end < spans.size() && spans.at(end).calendar == calendar; ++end)
            anyChanged = anyChanged || spans.at(end).changedOccurrence;
        if (!anyChanged) {
            // Each event alone: no UID to look up.
            for (qsizetype i = first; i < end; ++i)
                groups << SpanGroup{int(i), {}};
            first = end;
            continue;
        }
        QHash<QString, int> byUid;
        QList<int> changed;
        for (qsizetype i = first; i < end; ++i) {
            const ical::EventSpan &e = spans.at(i);
            if (e.changedOccurrence) {
                changed << int(i);
                continue;
            }
            if (const QString uid = reader.uid(e); !uid.isEmpty())
                byUid.insert(uid, int(groups.size()));
            groups << SpanGroup{int(i), {}};
        }
        for (const int i : std::as_const(changed)) {
            const auto it = byUid.constFind(reader.uid(spans.at(i)));
            if (it != byUid.constEnd())
                groups[*it].overrides << i;
            else
                groups << SpanGroup{i, {}};
        }
        first = end;
    }
    return groups;
}

// The UID an event is known by.
QString groupUid(const ical::EventSpan &span, QString uid, icalcomponent *master)
{
    if (uid.isEmpty()) {
        char *raw = icalcomponent_as_ical_string_r(master);
        uid = QStringLiteral("senza-uid-")
              + QString::fromLatin1(QCryptographicHash::hash(QByteArray(raw), QCryptographicHash::Sha1).toHex());
        icalmemory_free_buffer(raw);
    }
    if (span.changedOccurrence) {
        // A changed occurrence alone: known by its UID and day.
        const QString rid = ical::text(icaltime_as_ical_string(icalcomponent_get_recurrenceid(master)));
        uid += QLatin1Char('/') + rid;
    }
    return uid;
}

// A title as the report shows it: a long one is cut.
QString shortTitle(const QString &summary)
{
    constexpr int Shown = 120;
    return summary.size() <= Shown ? summary : summary.left(Shown) + QStringLiteral("\u2026");
}

QString quoted(const QString &summary)
{
    return QStringLiteral("\u00AB%1\u00BB").arg(summary.isEmpty() ? QStringLiteral("Senza titolo") : summary);
}

// The connection while an import runs: its dirty pages kept in the cache
// up to SpillKiB before they go to the file, the cache itself bounded at
// that size too (below, every page the import adds went through the
// engine's search for a page to give up first: a seventh of the time at
// 100 000 events), and the temporary storage in memory: a statement that
// writes many rows keeps the pages it changes to undo itself alone, in a
// temporary file otherwise (five writes to it for each event). All as they
// were after.
class ImportCache {
public:
    static constexpr int SpillKiB = 64 * 1024;

    explicit ImportCache(Database &db) : m_db(db)
    {
        m_spillBefore = number(QStringLiteral("cache_spill"));
        const qint64 pageBytes = qMax<qint64>(512, number(QStringLiteral("page_size")));
        set(QStringLiteral("cache_spill"), qMax<qint64>(m_spillBefore, qint64(SpillKiB) * 1024 / pageBytes));
        m_sizeBefore = number(QStringLiteral("cache_size"));
        set(QStringLiteral("cache_size"), -qint64(SpillKiB));
        // The engine refuses the change inside a transaction.
        if (sqlite3_get_autocommit(m_db.engine())) {
            m_tempBefore = number(QStringLiteral("temp_store"));
            set(QStringLiteral("temp_store"), TempInMemory);
        }
    }
    ~ImportCache()
    {
        try {
            set(QStringLiteral("cache_spill"), m_spillBefore);
            set(QStringLiteral("cache_size"), m_sizeBefore);
            if (m_tempBefore >= 0 && sqlite3_get_autocommit(m_db.engine()))
                set(QStringLiteral("temp_store"), m_tempBefore);
        } catch (...) {
            // the archive closed meanwhile: nothing to restore
        }
    }
    ImportCache(const ImportCache &) = delete;
    ImportCache &operator=(const ImportCache &) = delete;

private:
    static constexpr int TempInMemory = 2;

    qint64 number(const QString &pragma)
    {
        Query q(m_db);
        q.setSql(QStringLiteral("PRAGMA %1").arg(pragma)); // a name of the program
        q.open();
        return q.valueAt(0, 0).toLongLong();
    }
    void set(const QString &pragma, qint64 value)
    {
        Query q(m_db);
        q.setSql(QStringLiteral("PRAGMA %1 = %2").arg(pragma).arg(value)); // the program's own
        q.exec();
    }

    Database &m_db;
    qint64 m_spillBefore = 0;
    qint64 m_sizeBefore = 0;
    qint64 m_tempBefore = -1; // -1: left alone
};

// Applies the plans of one file to the archive.
class Importer {
public:
    Importer(Database &db, bool outermost, qsizetype events, const QDate &today, bool listEvents,
             CalendarImportReport &report)
        : m_db(db), m_store(db), m_uids(db), m_listEvents(listEvents), m_today(today), m_report(report),
          m_days(db, today, today.addYears(CalendarImport::CheckedYears)), m_checkedUntil(m_days.last()),
          m_sep(timetext::StoredSeparator), m_writes(db, outermost)
    {
        // An archive that holds no calendar identity yet (the first import)
        // needs no look-up for the UIDs this import has not written itself.
        Query q(m_db);
        q.setSql(QStringLiteral("SELECT EXISTS (SELECT 1 FROM VLuid27 WHERE sezione = 'A')"));
        q.open();
        m_uidsBefore = q.valueAt(0, 0).toLongLong() != 0;
        m_writes.writeInBulk(events);
    }

    void apply(const EventGroup &group, const QStringList &notes = {})
    {
        EventPlan plan(group, m_sep);
        ImportedEvent ev;
        ev.uid = group.uid;
        ev.summary = shortTitle(plan.summary());
        if (plan.shape() == EventPlan::Shape::Skip) {
            ev.remark = plan.reason();
            record(ev);
            return;
        }
        if (plan.shape() != EventPlan::Shape::Expand && !placeOne(plan, ev))
            plan.expandInstead(ev.remark);
        if (plan.shape() == EventPlan::Shape::Expand)
            expand(plan, ev);
        if (!notes.isEmpty())
            ev.remark = (ev.remark.isEmpty() ? notes : QStringList{ev.remark} + notes).join(QStringLiteral("; "));
        record(ev);
        if (m_pending.size() >= CheckBatch)
            flushChecks();
    }

    // An event that could not be read.
    void skip(const QString &uid, const QString &summary, const QString &why)
    {
        ImportedEvent ev;
        ev.uid = uid;
        ev.summary = shortTitle(summary);
        ev.remark = why;
        record(ev);
    }

private:
    // One appointment for the event; false when its kind would not keep the
    // calendar's days and the event is to be expanded instead.
    bool placeOne(const EventPlan &plan, ImportedEvent &ev)
    {
        const CalendarUids::Held held = heldBy(ev.uid);
        const QList<CalendarUids::Link> &links = held.occurrences;
        const std::optional<qint64> existing = held.appointment;
        if (existing && m_pendingKeys.contains(*existing))
            flushChecks();
        const AppointmentDraft &draft = plan.draft();
        std::optional<QSet<QDate>> theirs; // the calendar's days over the checked years
        auto calendarDays = [&]() -> const QSet<QDate> & {
            if (!theirs)
                theirs = plan.occurrences(m_today, m_checkedUntil, 5000).days();
            return *theirs;
        };
        qint64 codimp = 0;
        bool updated = false;
        if (existing) {
            const Query &row = storedRow(*existing);
            const auto stored = AppointmentStore::fromRow(row, *existing, m_sep, m_today);
            if (stored && stored->draft.kind == draft.kind) {
                const AppointmentDraft d = merged(stored->draft, draft);
                // Days as the calendar has them: the row keeps its own to the
                // letter (start date, expiry, done state), only texts change.
                if (sameDayColumns(row, d) || days().of(*existing) == calendarDays())
                    updateTexts(row, *existing, d);
                else
                    store().update(*existing, d, m_today);
                codimp = *existing;
            } else {
                removeAppointment(*existing);
            }
            updated = true;
        }
        const bool fresh = !codimp;
        if (fresh)
            codimp = m_writes.insertAppointment(draft, m_today);
        if (fresh || !held.own)
            keepUid(ev.uid, codimp, fresh, held.unclaimed);
        dropFutureOccurrences(links, {});
        ev.codimps = {codimp};
        ev.outcome = updated ? ImportedEvent::Outcome::Updated : ImportedEvent::Outcome::Imported;
        if (plan.shape() != EventPlan::Shape::Kind)
            return true;

        // The organizer's days of the kind against the calendar's. Only
        // exceptions near at hand change what is imported: those are checked
        // now; the others only earn a remark and are checked in batches.
        if (plan.kindKeepsDays())
            return true;
        if (!plan.hasExceptions()) {
            // The event is recorded at this place of the report once placed.
            m_pending.append({m_report.events.size(), codimp, calendarDays(), plan.ruleNote()});
            m_pendingKeys.insert(codimp);
            return true;
        }
        const QSet<QDate> ours = days().of(codimp);
        if (ours != calendarDays()) {
            const QDate firstDiff = firstDifference(ours, calendarDays());
            if (firstDiff < m_today.addYears(1)) {
                removeAppointment(codimp);
                ev.codimps.clear();
                ev.remark = QStringLiteral("eccezioni che un impegno %1 non può tenere").arg(kindAdjective(draft.kind));
                m_pendingUpdate = updated;
                return false;
            }
            ev.remark = differenceRemark(firstDiff, plan.ruleNote());
        }
        return true;
    }

public:
    // Everything left for later, done now (before the import ends).
    void finish()
    {
        flushChecks();
        m_writes.finish();
    }

    // The checks left for later, done now.
    void flushChecks()
    {
        if (m_pending.isEmpty())
            return;
        QList<qint64> keys;
        keys.reserve(m_pending.size());
        for (const PendingCheck &p : std::as_const(m_pending))
            keys << p.codimp;
        const QHash<qint64, QSet<QDate>> ours = days().of(keys);
        for (const PendingCheck &p : std::as_const(m_pending)) {
            const QSet<QDate> mine = ours.value(p.codimp);
            if (mine == p.theirs || p.event >= m_report.events.size())
                continue;
            ImportedEvent &e = m_report.events[p.event];
            const QString remark = differenceRemark(firstDifference(mine, p.theirs), p.note);
            e.remark = e.remark.isEmpty() ? remark : remark + QStringLiteral("; ") + e.remark;
        }
        m_pending.clear();
        m_pendingKeys.clear();
        if (!m_listEvents)
            m_report.events.removeIf([](const ImportedEvent &e) { return e.remark.isEmpty(); });
    }

private:
    static constexpr int CheckBatch = 400;
    struct PendingCheck {
        qsizetype event = 0;  // in the report
        qint64 codimp = 0;
        QSet<QDate> theirs;
        QString note;
    };

    static QDate firstDifference(const QSet<QDate> &a, const QSet<QDate> &b)
    {
        QDate first;
        for (const QDate &d : a)
            if (!b.contains(d) && (!first.isValid() || d < first))
                first = d;
        for (const QDate &d : b)
            if (!a.contains(d) && (!first.isValid() || d < first))
                first = d;
        return first;
    }

    static QString differenceRemark(const QDate &firstDiff, const QString &note)
    {
        return QStringLiteral("dal %1 i giorni non coincidono con quelli del calendario: %2")
            .arg(firstDiff.toString(QStringLiteral("dd/MM/yyyy")), note);
    }

    // The columns that decide the days hold what the draft would write.
    // The stored row of an appointment, read once for the draft and the checks.
    const Query &storedRow(qint64 codimp)
    {
        m_writes.flush();
        if (!m_row) {
            m_row = std::make_unique<Query>(m_db);
            m_row->keepPrepared();
        }
        m_row->clear();
        m_row->setSql(QStringLiteral("SELECT * FROM VLarc66 WHERE codimp = :codimp"));
        m_row->setInt(QStringLiteral("codimp"), codimp);
        m_row->open();
        return *m_row;
    }

    static const QStringList &textColumns()
    {
        static const QStringList texts{QStringLiteral("id"),       QStringLiteral("note"),
                                       QStringLiteral("orario"),   QStringLiteral("orario2"),
                                       QStringLiteral("anticipa"), QStringLiteral("allegato")};
        return texts;
    }

    static bool sameDayColumns(const Query &q, const AppointmentDraft &d)
    {
        const QStringList &texts = textColumns();
        if (q.isEmpty())
            return false;
        const bool period = q.text(QStringLiteral("flagscad")) == QLatin1String("Y");
        for (const AppointmentDraft::Column &c : d.updateColumns()) {
            if (texts.contains(c.name) || (c.name == QLatin1String("scadenza") && !period))
                continue;
            const QString now = c.value.isNull() ? QString() : c.value.toString();
            const QString before = q.text(c.name);
            if (now == before)
                continue;
            bool a = false, b = false;
            const double x = now.toDouble(&a), y = before.toDouble(&b);
            if (!(a && b && x == y))
                return false;
        }
        return true;
    }

    void expand(const EventPlan &plan, ImportedEvent &ev)
    {
        const QDate last = m_today.addYears(1).addDays(-1);
        const ical::Expansion occ = plan.occurrences(m_today, last, CalendarImport::MaxExpanded);
        if (!occ.problem.isEmpty()) {
            ev.outcome = ImportedEvent::Outcome::Skipped;
            ev.remark = occ.problem;
            m_pendingUpdate = false;
            return;
        }
        const QList<CalendarUids::Link> links = uids().occurrencesOf(ev.uid);
        bool updated = m_pendingUpdate;
        m_pendingUpdate = false;
        // The event came before as one appointment: that one goes.
        if (const std::optional<qint64> whole = uids().appointmentOf(ev.uid)) {
            if (m_pendingKeys.contains(*whole))
                flushChecks();
            removeAppointment(*whole);
            updated = true;
        }
        QMap<QDate, qint64> earlier; // the occurrences imported before, by day
        for (const CalendarUids::Link &l : links)
            if (!l.flag.isEmpty())
                earlier.insert(l.giorno, l.codimp);
        QSet<qint64> kept;
        for (const ical::Occurrence &o : occ.occurrences) {
            const AppointmentDraft draft = plan.occurrenceDraft(o);
            const qint64 before = earlier.take(o.firstDay);
            qint64 codimp = 0;
            if (before) {
                auto stored = store().load(before, m_sep, m_today);
                if (stored && stored->draft.kind == Kind::OneShot) {
                    store().update(before, merged(stored->draft, draft), m_today);
                    codimp = before;
                    updated = true;
                }
            }
            if (!codimp) {
                codimp = m_writes.insertAppointment(draft, m_today);
                m_writes.linkOccurrence(ev.uid, o.firstDay, codimp);
                m_written.insert(ev.uid);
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

    CalendarUids::Held heldBy(const QString &uid)
    {
        if (!m_uidsBefore && !uid.isEmpty() && !m_written.contains(uid)) {
            CalendarUids::Held none;
            none.unclaimed = true;
            return none;
        }
        return uids().heldBy(uid);
    }

    void keepUid(const QString &uid, qint64 codimp, bool fresh, bool unclaimed)
    {
        if (uid.isEmpty())
            return;
        m_written.insert(uid);
        if (fresh && unclaimed && !UidStore::isOldForm(uid))
            m_writes.keepFreshUid(codimp, uid);
        else
            uids().keep(uid, codimp, fresh, unclaimed);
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
                    uids().unlinkAppointment(l.codimp);
                any = true;
            }
        }
        return any;
    }

    void removeAppointment(qint64 codimp)
    {
        store().remove(codimp);
        uids().unlinkAppointment(codimp);
    }

    // The texts a calendar carries besides the days, each written only when
    // it differs from the row's (line breaks of any kind count the same).
    void updateTexts(const Query &q, qint64 codimp, const AppointmentDraft &d)
    {
        const QStringList &texts = textColumns();
        if (q.isEmpty())
            return;
        auto lines = [](QString s) {
            return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        };
        QStringList sets;
        m_writes.flush();
        Query u(m_db);
        for (const AppointmentDraft::Column &c : d.updateColumns()) {
            if (!texts.contains(c.name))
                continue;
            const QString now = c.value.isNull() ? QString() : c.value.toString();
            const QString before = q.text(c.name);
            if (before == now || (c.name == QLatin1String("note") && lines(before) == lines(now)))
                continue;
            sets << QStringLiteral("%1 = :%1").arg(c.name);
            if (now.isEmpty())
                u.setNull(c.name);
            else
                u.setText(c.name, now);
        }
        if (sets.isEmpty())
            return;
        u.setSql(QStringLiteral("UPDATE VLarc66 SET %1 WHERE codimp = :codimp").arg(sets.join(QStringLiteral(", "))));
        u.setInt(QStringLiteral("codimp"), codimp);
        u.exec();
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
        // An event whose days wait to be checked keeps its place until then.
        const bool checkWaits = !m_pending.isEmpty() && m_pending.last().event == m_report.events.size();
        if (m_listEvents || !ev.remark.isEmpty() || checkWaits)
            m_report.events << ev;
    }

    // The archive through other hands than m_writes: the rows that wait
    // there are written first.
    AppointmentStore &store()
    {
        m_writes.flush();
        return m_store;
    }
    CalendarUids &uids()
    {
        m_writes.flush();
        return m_uids;
    }
    AppointmentDays &days()
    {
        m_writes.flush();
        return m_days;
    }

    Database &m_db;
    AppointmentStore m_store;
    CalendarUids m_uids;
    bool m_listEvents = true;
    bool m_uidsBefore = true;
    QSet<QString> m_written; // the UIDs this import wrote
    QList<PendingCheck> m_pending;
    QSet<qint64> m_pendingKeys;
    std::unique_ptr<Query> m_row;
    QDate m_today;
    CalendarImportReport &m_report;
    AppointmentDays m_days;
    QDate m_checkedUntil;
    QChar m_sep;
    bool m_pendingUpdate = false;
    // Last: its thread ends before the members holding statements of the
    // connection go.
    ImportStatements m_writes;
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

CalendarImport::CalendarImport(Database &db, const Clock &clock, CalendarImportOptions options)
    : m_db(db), m_options(std::move(options))
{
    if (!m_options.today.isValid())
        m_options.today = clock.today();
}

CalendarImportReport CalendarImport::importFile(const QString &path, const Progress &progress)
{
    QFile file;
    if (const inputfile::Problem p = inputfile::open(file, path); p != inputfile::Problem::None) {
        CalendarImportReport report;
        report.dryRun = m_options.dryRun;
        report.refused = true;
        report.refusal = p == inputfile::Problem::Missing || p == inputfile::Problem::Unreadable
                             ? QStringLiteral("Non riesco ad aprire il file \"%1\".").arg(path)
                             : inputfile::message(p, path);
        return report;
    }
    return importFrom(file, progress);
}

CalendarImportReport CalendarImport::importData(const QByteArray &data, const Progress &progress)
{
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return importFrom(buffer, progress);
}

CalendarImportReport CalendarImport::importFrom(QIODevice &in, const Progress &progress)
{
    CalendarImportReport report;
    report.dryRun = m_options.dryRun;
    ical::IcsReader reader;
    if (!reader.scan(in)) {
        report.refused = true;
        report.refusal = reader.refusal();
        return report;
    }
    std::vector<std::unique_ptr<ical::ZoneResolver>> zones;
    for (int c = 0; c < reader.calendarCount(); ++c)
        zones.push_back(std::make_unique<ical::ZoneResolver>(reader.zonesOf(c)));
    const QList<ical::EventSpan> &spans = reader.events();
    const QList<SpanGroup> groups = groupSpans(reader);

    // The pages the import writes stay in the cache until it commits, up to
    // a bound: spilt early, each would be written and read back many times.
    const ImportCache cache(m_db);
    const bool outermost = sqlite3_get_autocommit(m_db.engine()) != 0;
    m_db.begin();
    try {
        Importer importer(m_db, outermost, groups.size(), m_options.today, m_options.listEvents, report);
        for (int i = 0; i < groups.size(); ++i) {
            if (progress && !progress(i, int(groups.size()))) {
                report.cancelled = true;
                break;
            }
            const SpanGroup &g = groups.at(i);
            const ical::EventSpan &span = spans.at(g.master);
            ical::ParsedEvent master = reader.read(in, span);
            std::vector<ical::ParsedEvent> changed;
            QString problem = master.problem;
            QStringList notes = master.remarks;
            for (const int o : g.overrides) {
                changed.push_back(reader.read(in, spans.at(o)));
                if (problem.isEmpty() && !changed.back().problem.isEmpty())
                    problem = QStringLiteral("una ripetizione modificata: ") + changed.back().problem;
                notes += changed.back().remarks;
            }
            const QString uid = reader.uid(span);
            if (!problem.isEmpty()) {
                importer.skip(uid, reader.summary(span), problem);
                continue;
            }
            EventGroup group{groupUid(span, uid, master.component()), master.component(), {},
                             zones.at(size_t(span.calendar)).get(), &master};
            for (const ical::ParsedEvent &c : changed)
                group.overrides << c.component();
            importer.apply(group, notes);
        }
        if (!report.cancelled)
            importer.finish();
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
