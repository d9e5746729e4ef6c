/*
 * Writes and reads VLarc66 rows for the appointment dialogs. Each write statement is built from
 * the column list the draft supplies, with every value bound as a named parameter through
 * bindValue. insert reuses one prepared Query held by the store, while update, remove, load and
 * duplicate build a fresh Query per call. fromRow turns a read row back into a draft, decoding
 * what dayofweek and dayofmonth mean for each kind, and update uses DoneTracking to carry the done
 * state across an edit.
 */
#include "agenda/AppointmentStore.h"

#include "agenda/TimeText.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Schema.h"

#include <QStringList>

namespace vk {

namespace {
// A null QVariant binds SQL NULL; Int and LongLong bind as integers, Double as a float, and any
// other type, dates included, as its toString text.
void bindValue(Query &q, const QString &name, const QVariant &v)
{
    if (v.isNull()) {
        q.setNull(name);
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        q.setInt(name, v.toLongLong());
        break;
    case QMetaType::Double:
        q.setFloat(name, v.toDouble());
        break;
    default:
        q.setText(name, v.toString());
    }
}

bool isYes(const QString &s) { return s == QLatin1String("Y"); }
} // namespace

qint64 AppointmentStore::insert(const AppointmentDraft &draft, const QDate &agendaDate)
{
    const auto cols = draft.insertColumns(agendaDate);
    QStringList names, marks;
    // The prepared insert is created on the first call and kept for the store's lifetime; clear()
    // is called on it before each use, and its text and values are then built again.
    if (!m_inserts) {
        m_inserts = std::make_shared<Query>(m_db);
        m_inserts->keepPrepared();
    }
    Query &q = *m_inserts;
    q.clear();
    for (const auto &c : cols) {
        names << c.name;
        // Each mark is the column name prefixed with ':', so the column list and the values list
        // line up one to one.
        marks << QLatin1Char(':') + c.name;
        bindValue(q, c.name, c.value);
    }
    q.add(QStringLiteral("INSERT INTO VLarc66"));
    q.add(QLatin1Char('(') + names.join(QLatin1Char(',')) + QLatin1Char(')'));
    q.add(QStringLiteral("values (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'));
    q.exec();
    return q.lastInsertId();
}

void AppointmentStore::update(qint64 codimp, const AppointmentDraft &draft, const QDate &agendaDate)
{
    // The read of the old done state and the write run in one transaction; a codimp with no row
    // returns with nothing written.
    inTransaction(m_db, [&] {
        Query old(m_db);
        old.setSql(QStringLiteral("SELECT datefull, fatto, flagfatto FROM VLarc66 WHERE codimp = :codimp"));
        old.setInt(QStringLiteral("codimp"), codimp);
        old.open();
        if (old.isEmpty())
            return;
        const DoneState before{old.date(QStringLiteral("fatto")), isYes(old.text(QStringLiteral("flagfatto")))};
        const DoneState after =
            DoneTracking::afterEdit(before, old.date(QStringLiteral("datefull")), draft.date, agendaDate);

        auto cols = draft.updateColumns();
        // fatto is written as an ISO date text, or as NULL when the new done state has no date.
        cols.push_back({QStringLiteral("fatto"), after.fatto.isValid() ? QVariant(Query::isoDate(after.fatto)) : QVariant()});
        cols.push_back({QStringLiteral("flagfatto"), after.flagText()});
        QStringList sets;
        Query q(m_db);
        for (const auto &c : cols) {
            sets << QStringLiteral("    %1 = :%1").arg(c.name);
            bindValue(q, c.name, c.value);
        }
        q.add(QStringLiteral("UPDATE VLarc66"));
        // trimmed() drops the indent before the first assignment; the others stay one per line.
        q.add(QStringLiteral("SET ") + sets.join(QStringLiteral(",\n")).trimmed());
        q.add(QStringLiteral("WHERE codimp = :codimp"));
        q.setInt(QStringLiteral("codimp"), codimp);
        q.exec();
    });
}

// Deleting a codimp that has no row is not reported.
void AppointmentStore::remove(qint64 codimp)
{
    Query q(m_db);
    q.add(QStringLiteral("DELETE"));
    q.add(QStringLiteral("FROM VLarc66"));
    q.add(QStringLiteral("WHERE codimp = :codimp"));
    q.setInt(QStringLiteral("codimp"), codimp);
    q.exec();
}

std::optional<StoredAppointment> AppointmentStore::load(qint64 codimp, QChar sep, const QDate &today)
{
    Query q(m_db);
    q.setSql(QStringLiteral("SELECT * FROM VLarc66 WHERE codimp = :codimp"));
    q.setInt(QStringLiteral("codimp"), codimp);
    q.open();
    return fromRow(q, codimp, sep, today);
}

std::optional<StoredAppointment> AppointmentStore::fromRow(const Query &q, qint64 codimp, QChar sep, const QDate &today)
{
    if (q.isEmpty())
        return std::nullopt;
    StoredAppointment s;
    s.codimp = codimp;
    Kind kind = Kind::OneShot;
    // An unknown flag leaves kind at OneShot, since kindOfFlag writes only on success.
    kindOfFlag(q.text(QStringLiteral("flag")), &kind);
    AppointmentDraft &d = s.draft;
    d.kind = kind;
    s.datefull = q.date(QStringLiteral("datefull"));
    // With the default today, an invalid QDate, a row without datefull gives the draft an invalid
    // date.
    d.date = s.datefull.isValid() ? s.datefull : today;
    d.description = q.text(QStringLiteral("id"));
    d.notes = q.text(QStringLiteral("note"));
    d.timeFrom = timetext::toField(q.text(QStringLiteral("orario")), sep);
    d.timeTo = timetext::toField(q.text(QStringLiteral("orario2")), sep);
    d.search = q.text(QStringLiteral("ricerca"));
    d.attachment = q.text(QStringLiteral("allegato"));
    d.advance = isYes(q.text(QStringLiteral("anticipa")));
    d.suspended = isYes(q.text(QStringLiteral("sospeso")));
    d.expires = isYes(q.text(QStringLiteral("flagscad")));
    // An empty expiry reads as today; it is never before the dialog date.
    const QDate expiry = q.date(QStringLiteral("scadenza"));
    // A stored expiry earlier than the appointment date is raised to that date; a missing one
    // becomes today, or the date when today is earlier.
    d.expiry = qMax(expiry.isValid() ? expiry : today, d.date);
    const QString dayofweek = q.text(QStringLiteral("dayofweek"));
    const QString dayofmonth = q.text(QStringLiteral("dayofmonth"));
    // dayofweek and dayofmonth mean different things per kind: for one-shot, "X" and "T" in
    // dayofweek set deleteAfter and torment; for yearly, "SI" in dayofmonth marks a start year;
    // any text in the other column marks alternate for yearly, monthly and weekly.
    switch (kind) {
    case Kind::OneShot:
        d.deleteAfter = dayofweek == QLatin1String("X");
        d.torment = dayofweek == QLatin1String("T");
        break;
    case Kind::Yearly:
        d.hasStartYear = dayofmonth == QLatin1String("SI");
        d.alternate = !dayofweek.isEmpty();
        break;
    case Kind::Monthly:
        d.alternate = !dayofweek.isEmpty();
        d.dayOfMonthText = dayofmonth;
        break;
    case Kind::Weekly:
        d.alternate = !dayofmonth.isEmpty();
        break;
    }
    s.dayIndexText = q.text(QStringLiteral("dayindex"));
    // Only yearly rows carry a birthday key; it is the dayindex text, empty when the recurrence is
    // not tied to a contact.
    if (kind == Kind::Yearly)
        d.birthdayKey = s.dayIndexText;
    s.done = {q.date(QStringLiteral("fatto")), isYes(q.text(QStringLiteral("flagfatto")))};
    return s;
}

QString AppointmentStore::linkedToContactMessage()
{
    return QStringLiteral("Gli eventi collegati ai contatti non possono essere duplicati.");
}

AppointmentStore::Duplicate AppointmentStore::duplicate(qint64 codimp)
{
    Query probe(m_db);
    probe.setSql(QStringLiteral("SELECT flag, dayindex FROM VLarc66 WHERE codimp = :codimp"));
    probe.setInt(QStringLiteral("codimp"), codimp);
    probe.open();
    if (probe.isEmpty())
        return {DuplicateOutcome::Missing};
    // A yearly row with a dayindex is tied to a contact and is refused before anything is copied.
    if (probe.text(QStringLiteral("flag")) == QLatin1String("Y") && !probe.text(QStringLiteral("dayindex")).isEmpty())
        return {DuplicateOutcome::LinkedToContact};

    // Every column but the key, copied by the engine as stored.
    QStringList cols;
    // The column list comes from the schema minus the auto-increment key, so INSERT ... SELECT
    // lets the engine assign the copy a new codimp while every other value, done state included,
    // is copied as stored.
    for (const auto &c : schema::table(QStringLiteral("VLarc66")).columns)
        if (c.type != schema::ColType::AutoInc)
            cols << c.name;
    const QString list = cols.join(QLatin1Char(','));
    Query q(m_db);
    q.add(QStringLiteral("INSERT INTO VLarc66 (%1)").arg(list));
    q.add(QStringLiteral("SELECT %1 FROM VLarc66 WHERE codimp = :codimp").arg(list));
    q.setInt(QStringLiteral("codimp"), codimp);
    q.exec();
    return {DuplicateOutcome::Copied, q.lastInsertId()};
}

} // namespace vk
