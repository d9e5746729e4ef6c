/*
 * Decides how one calendar event, its master and changed occurrences, becomes appointments of the
 * organizer. The constructor reads the text fields into an AppointmentDraft, refuses the event (a
 * reason with no shape) when it is cancelled, has an unreadable date or rule line, or has dates
 * that are no real day, and otherwise builds its EventExpansion and classifies it. classify() and
 * mapRule() fill the draft's date, times, advance notice and kind: a single appointment, one of
 * the organizer's repeating kinds, or an expansion into one-shot appointments, with the reason
 * why. m_sameDays tells whether the kind's own rule gives the same days as the calendar.
 * occurrences() and occurrenceDraft() serve the expansion, the changed occurrences applied.
 */
#include "interchange/EventPlan.h"

#include <QRegularExpression>

#include <optional>

#include <algorithm>

namespace vk::ical {

namespace {
constexpr int Day = 86400;
// A longer summary is cut to this length, the whole of it moving to the notes.
constexpr int MaxDescription = 255;

// libical ends these arrays with ICAL_RECURRENCE_ARRAY_MAX; counts the entries before it, at most
// size.
int used(const short *values, int size)
{
    int n = 0;
    while (n < size && values[n] != ICAL_RECURRENCE_ARRAY_MAX)
        ++n;
    return n;
}

bool isWebAddress(const QString &s)
{
    for (const char *scheme : {"http://", "https://", "ftp://", "mailto:"})
        if (s.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return true;
    return false;
}

// Seconds from the event's start to an alarm of it.
std::optional<qint64> alarmOffset(icalcomponent *alarm, const QDateTime &start, qint64 length, icaltimezone *zone)
{
    icalproperty *p = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
    if (!p)
        return std::nullopt;
    const icaltriggertype t = icalproperty_get_trigger(p);
    // An absolute trigger gives the seconds from the local start to its time, negative before it:
    // start at 10:00, trigger at 9:00 the same day, -3600.
    if (!icaltime_is_null_time(t.time))
        return start.secsTo(toLocal(t.time, icaltime_is_utc(t.time) ? nullptr : zone));
    qint64 secs = icaldurationtype_as_int(t.duration);
    icalparameter *rel = icalproperty_get_first_parameter(p, ICAL_RELATED_PARAMETER);
    // RELATED=END measures from the end: length 3600 and a trigger of -30 minutes give 1800.
    if (rel && icalparameter_get_related(rel) == ICAL_RELATED_END)
        secs += length;
    return secs;
}
} // namespace

EventPlan::EventPlan(const EventGroup &group, QChar timeSeparator) : m_group(group), m_sep(timeSeparator)
{
    m_event = group.master;
    if (!m_event) {
        m_reason = QStringLiteral("evento vuoto");
        return;
    }
    // Fields are read before any refusal, so a refused event still carries its texts.
    readFields(m_event);
    if (icalcomponent_get_status(m_event) == ICAL_STATUS_CANCELLED) {
        m_reason = QStringLiteral("annullato nel calendario");
        return;
    }
    // A line about dates or rules that could not be read leaves the event
    // without its days.
    static const QRegularExpression dateLines(
        QStringLiteral("\\b(DTSTART|DTEND|DURATION|RRULE|RDATE|EXDATE|RECURRENCE-ID)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // libical adds X-LIC-ERROR for lines it could not parse; only those naming a date or rule
    // property refuse the event, the rest are ignored.
    for (icalproperty *p = icalcomponent_get_first_property(m_event, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(m_event, ICAL_XLICERROR_PROPERTY)) {
        const QRegularExpressionMatch m = dateLines.match(text(icalproperty_get_xlicerror(p)));
        if (m.hasMatch()) {
            m_reason = QStringLiteral("la riga %1 non è leggibile").arg(m.captured(1).toUpper());
            return;
        }
    }
    // Made only once the earlier checks pass; occurrences() copes with none.
    m_expansion = std::make_unique<EventExpansion>(m_event, *group.zones);
    if (!m_expansion->valid()) {
        m_reason = m_expansion->problem();
        return;
    }
    // A changed occurrence with a date that is no real day spoils the event.
    for (icalcomponent *ov : group.overrides) {
        icalproperty *rid = icalcomponent_get_first_property(ov, ICAL_RECURRENCEID_PROPERTY);
        if (rid && !isRealTime(icalproperty_get_recurrenceid(rid))) {
            m_reason = QStringLiteral("una ripetizione modificata (RECURRENCE-ID) non ha una data valida");
            return;
        }
        const EventExpansion moved(ov, *group.zones);
        // A cancelled change only removes an occurrence, so its own dates need not be valid.
        if (!moved.valid() && icalcomponent_get_status(ov) != ICAL_STATUS_CANCELLED) {
            m_reason = QStringLiteral("una ripetizione modificata: %1").arg(moved.problem());
            return;
        }
    }
    // Any changed occurrence, EXDATE or RDATE counts as an exception, which rules out m_sameDays.
    m_hasExceptions = !group.overrides.isEmpty()
                      || icalcomponent_get_first_property(m_event, ICAL_EXDATE_PROPERTY)
                      || icalcomponent_get_first_property(m_event, ICAL_RDATE_PROPERTY);
    classify(m_event);
}

// Two-digit hour, the separator, two-digit minute: 9:05 with '.' gives "09.05".
QString EventPlan::timeText(const QTime &t) const
{
    const int h = t.hour(), m = t.minute();
    const QChar text[] = {QChar(u'0' + h / 10), QChar(u'0' + h % 10), m_sep, QChar(u'0' + m / 10), QChar(u'0' + m % 10)};
    return QString(text, 5);
}

void EventPlan::readFields(icalcomponent *ev)
{
    m_summary = m_group.text(icalcomponent_get_summary(ev)).trimmed();
    AppointmentDraft &d = m_draft;
    d.description = m_summary.isEmpty() ? QStringLiteral("Senza titolo") : m_summary;
    QString notes = m_group.text(icalcomponent_get_description(ev));
    // A 300-character summary leaves its first 255 in the description, and the notes start with
    // the whole summary, a blank line, then DESCRIPTION.
    if (d.description.size() > MaxDescription) {
        // The whole description stays in the notes.
        notes = d.description + (notes.isEmpty() ? QString() : QStringLiteral("\n\n") + notes);
        d.description = d.description.left(MaxDescription);
    }
    const QString place = m_group.text(icalcomponent_get_location(ev)).trimmed();
    if (!place.isEmpty())
        notes += (notes.isEmpty() ? QString() : QStringLiteral("\n")) + QStringLiteral("Luogo: ") + place;
    d.notes = notes;
    // The first attachment that is a URL of one of the four schemes and at most 255 characters
    // long; inline attachments are skipped.
    for (icalproperty *p = icalcomponent_get_first_property(ev, ICAL_ATTACH_PROPERTY); p;
         p = icalcomponent_get_next_property(ev, ICAL_ATTACH_PROPERTY)) {
        icalattach *a = icalproperty_get_attach(p);
        const QString url = a && icalattach_get_is_url(a) ? text(icalattach_get_url(a)) : QString();
        if (isWebAddress(url) && url.size() <= 255) {
            d.attachment = url;
            break;
        }
    }
}

void EventPlan::classify(icalcomponent *ev)
{
    // The date and times come from the occurrence at DTSTART, in local time.
    const Occurrence first = m_expansion->occurrenceAt(m_expansion->start());
    AppointmentDraft &d = m_draft;
    d.date = first.firstDay;
    if (!first.allDay) {
        d.timeFrom = timeText(first.start.time());
        // An end time is set only when the event ends after it starts.
        if (const QDateTime end = first.end(); end > first.start)
            d.timeTo = timeText(end.time());
    }
    // An alarm a day or more before the start: the advance notice.
    for (icalcomponent *a = icalcomponent_get_first_component(ev, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(ev, ICAL_VALARM_COMPONENT)) {
        const auto offset = alarmOffset(a, first.start, m_expansion->lengthSeconds(), m_expansion->zone());
        // One such alarm is enough: a trigger of -1 day gives -86400 and sets the notice, -23
        // hours does not.
        if (offset && *offset <= -Day)
            d.advance = true;
    }

    QList<icalproperty *> rules;
    for (icalproperty *p = icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(ev, ICAL_RRULE_PROPERTY))
        rules << p;
    // Without an RRULE, added dates force an expansion; otherwise one one-shot appointment,
    // expiring on its last day when it spans several.
    if (rules.isEmpty()) {
        if (icalcomponent_get_first_property(ev, ICAL_RDATE_PROPERTY)) {
            expandInstead(QStringLiteral("date aggiunte una a una (RDATE)"));
            return;
        }
        m_shape = Shape::Single;
        d.kind = Kind::OneShot;
        if (first.lastDay > first.firstDay) {
            d.expires = true;
            d.expiry = first.lastDay;
        }
        return;
    }
    // Only the first rule is checked here, so a bad frequency refuses the event even when it has
    // several rules.
    const icalrecurrencetype rule = icalproperty_get_rrule(rules.first());
    if (rule.freq == ICAL_NO_RECURRENCE) {
        m_reason = QStringLiteral("regola di ripetizione (RRULE) non valida");
        return;
    }
    if (rule.freq == ICAL_SECONDLY_RECURRENCE || rule.freq == ICAL_MINUTELY_RECURRENCE) {
        m_reason = QStringLiteral("ripetizione ogni pochi minuti o secondi, non gestita");
        return;
    }
    if (rules.size() > 1) {
        expandInstead(QStringLiteral("più regole di ripetizione"));
        return;
    }
    mapRule(rule, first);
}

void EventPlan::mapRule(const icalrecurrencetype &rule, const Occurrence &first)
{
    const icaltimetype s = m_expansion->start();
    // Days of week and month are matched on this day, not on the local one.
    const QDate own(s.year, s.month, s.day); // the start day in the event's own zone
    const int byDay = used(rule.by_day, ICAL_BY_DAY_SIZE);
    const int byMonthDay = used(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    const int byMonth = used(rule.by_month, ICAL_BY_MONTH_SIZE);
    m_freq = rule.freq;
    m_interval = qMax<int>(1, rule.interval);

    // COUNT, BYSETPOS, chosen hours, minutes, seconds, year days or week numbers, and intervals
    // above 2 have no kind of their own and are expanded.
    if (rule.count > 0)
        return expandInstead(QStringLiteral("numero fisso di ripetizioni (COUNT)"));
    if (used(rule.by_set_pos, ICAL_BY_SETPOS_SIZE) > 0)
        return expandInstead(QStringLiteral("posizione nel periodo (BYSETPOS)"));
    if (used(rule.by_hour, ICAL_BY_HOUR_SIZE) + used(rule.by_minute, ICAL_BY_MINUTE_SIZE)
            + used(rule.by_second, ICAL_BY_SECOND_SIZE) + used(rule.by_year_day, ICAL_BY_YEARDAY_SIZE)
            + used(rule.by_week_no, ICAL_BY_WEEKNO_SIZE)
        > 0)
        return expandInstead(QStringLiteral("regola con ore, giorni dell'anno o settimane scelte"));
    if (m_interval > 2)
        return expandInstead(QStringLiteral("intervallo di %1 periodi").arg(m_interval));

    // A single BYDAY without a position, on the start's weekday; libical counts Sunday as 1, Qt
    // counts Monday as 1 and Sunday as 7, so a Wednesday (Qt 3) maps to 4.
    const bool oneDayOfWeek = byDay == 1 && icalrecurrencetype_day_position(rule.by_day[0]) == 0
                              && int(icalrecurrencetype_day_day_of_week(rule.by_day[0])) == own.dayOfWeek() % 7 + 1;
    // BYMONTHDAY may only repeat the start's day: a start on the 15th accepts BYMONTHDAY=15 but
    // not -1.
    const bool ownMonthDay = byMonthDay == 0 || (byMonthDay == 1 && rule.by_month_day[0] == own.day());
    const bool ownMonth = byMonth == 0 || (byMonth == 1 && rule.by_month[0] == own.month());

    AppointmentDraft &d = m_draft;
    switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE:
        // Only a plain every-day rule becomes a one-shot appointment kept every day, for a period
        // or without end.
        if (m_interval != 1 || byDay || byMonthDay || byMonth)
            return expandInstead(QStringLiteral("ripetizione giornaliera con condizioni"));
        d.kind = Kind::OneShot;
        break;
    case ICAL_WEEKLY_RECURRENCE:
        if (byDay > 1)
            return expandInstead(QStringLiteral("più giorni della settimana"));
        if ((byDay == 1 && !oneDayOfWeek) || byMonthDay || byMonth)
            return expandInstead(QStringLiteral("giorno diverso da quello d'inizio"));
        d.kind = Kind::Weekly;
        break;
    case ICAL_MONTHLY_RECURRENCE:
        if (byDay)
            return expandInstead(QStringLiteral("giorno della settimana nel mese"));
        if (!ownMonthDay || byMonth)
            return expandInstead(QStringLiteral("più giorni del mese"));
        d.kind = Kind::Monthly;
        break;
    case ICAL_YEARLY_RECURRENCE:
        if (byDay)
            return expandInstead(QStringLiteral("giorno della settimana nell'anno"));
        if (!ownMonthDay || !ownMonth)
            return expandInstead(QStringLiteral("più giorni dell'anno"));
        d.kind = Kind::Yearly;
        break;
    // What is left here, hourly repetition, is expanded.
    default:
        return expandInstead(QStringLiteral("ripetizione oraria"));
    }

    QDate until;
    // A date UNTIL is taken as is; a date-time one becomes its local date.
    if (!icaltime_is_null_time(rule.until))
        until = rule.until.is_date ? QDate(rule.until.year, rule.until.month, rule.until.day)
                                   : toLocal(rule.until, icaltime_is_utc(rule.until) ? nullptr : m_expansion->zone()).date();
    if (d.kind == Kind::OneShot) {
        // Every day: without end "Tormentami tutti i giorni!", with one a period.
        if (until.isValid()) {
            d.expires = true;
            // The expiry is never before the start date.
            d.expiry = qMax(until, d.date);
        } else {
            d.torment = true;
        }
    } else {
        // Every repeating kind carries its start year, and an interval of 2 becomes alternate
        // periods.
        d.alternate = m_interval == 2;
        d.hasStartYear = true;
        if (until.isValid()) {
            d.expires = true;
            d.expiry = until;
        }
    }
    m_shape = Shape::Kind;

    // Where the organizer's rule of the kind gives the calendar's days by
    // construction: a rule of every period (alternate ones count weeks and
    // years their own way), without exceptions, on the local wall clock (the
    // day of an occurrence never moves with a zone), one day long, ending
    // (when it does) no earlier in the day than it starts.
    const bool untilCovers = icaltime_is_null_time(rule.until) || rule.until.is_date || first.allDay
                             || toLocal(rule.until, icaltime_is_utc(rule.until) ? nullptr : m_expansion->zone()).time()
                                    >= first.start.time();
    m_sameDays = m_interval == 1 && !m_hasExceptions && first.lastDay == first.firstDay && onLocalClock()
                 && untilCovers && (d.kind != Kind::OneShot || !until.isValid() || until >= d.date);
}

// Whether the event's times read the same on the local clock: a date, a floating time or an
// unknown zone always does, UTC only when the local zone is UTC, and a named zone when its TZID is
// the system's id or ends with a slash and that id.
bool EventPlan::onLocalClock() const
{
    const icaltimetype start = m_expansion->start();
    if (start.is_date)
        return true;
    icaltimezone *local = m_group.zones->local();
    if (icaltime_is_utc(start))
        return local == icaltimezone_get_utc_timezone();
    icaltimezone *zone = m_expansion->zone();
    if (!zone || zone == local)
        return true; // floating, or a zone not known: read as local time
    const QString tzid = text(icaltimezone_get_tzid(zone));
    const QString system = QString::fromLatin1(m_group.zones->systemId());
    return !system.isEmpty() && (tzid == system || tzid.endsWith(QLatin1Char('/') + system));
}

// Callers return right after, so the reason is the last one set.
void EventPlan::expandInstead(const QString &reason)
{
    m_shape = Shape::Expand;
    m_reason = reason;
}

// The first note that applies, in this order: alternate weeks, alternate years, exceptions, then a
// general one.
QString EventPlan::ruleNote() const
{
    if (m_freq == ICAL_WEEKLY_RECURRENCE && m_interval == 2)
        return QStringLiteral("le settimane alterne si contano sulle settimane ISO pari e dispari");
    if (m_freq == ICAL_YEARLY_RECURRENCE && m_interval == 2)
        return QStringLiteral("gli anni alterni si contano sull'anno ISO della data");
    if (m_hasExceptions)
        return QStringLiteral("le eccezioni del calendario non sono riportate");
    return QStringLiteral("la regola dell'organizzatore è diversa");
}

Expansion EventPlan::occurrences(const QDate &from, const QDate &to, int maxOccurrences) const
{
    // The extra occurrences leave enough after those the changes remove, and one more than
    // maxOccurrences shows that some were cut.
    Expansion e = m_expansion ? m_expansion->expand(from, to, maxOccurrences + 1 + int(m_group.overrides.size()))
                              : Expansion{};
    for (icalcomponent *ov : m_group.overrides) {
        icalproperty *ridProp = icalcomponent_get_first_property(ov, ICAL_RECURRENCEID_PROPERTY);
        if (!ridProp)
            continue;
        icaltimetype rid = icalproperty_get_recurrenceid(ridProp);
        rid = withZone(rid, icaltime_is_utc(rid) ? nullptr : m_group.zones->zoneOf(ridProp));
        // The occurrence a change replaces is found on its raw start: by calendar day when either
        // side is a date only, else by exact time.
        e.occurrences.erase(std::remove_if(e.occurrences.begin(), e.occurrences.end(),
                                           [&](const Occurrence &o) {
                                               if (rid.is_date || o.raw.is_date)
                                                   return rid.year == o.raw.year && rid.month == o.raw.month
                                                          && rid.day == o.raw.day;
                                               return icaltime_compare(rid, o.raw) == 0;
                                           }),
                            e.occurrences.end());
        if (icalcomponent_get_status(ov) == ICAL_STATUS_CANCELLED)
            continue;
        const EventExpansion moved(ov, *m_group.zones);
        if (!moved.valid())
            continue;
        // A changed occurrence adds only its own start, when it falls in the range.
        const Occurrence o = moved.occurrenceAt(moved.start());
        if (o.lastDay >= from && o.firstDay <= to)
            e.occurrences << o;
    }
    // Sorted again, the changed occurrences having been appended at the end.
    std::sort(e.occurrences.begin(), e.occurrences.end(),
              [](const Occurrence &a, const Occurrence &b) { return a.order < b.order; });
    if (e.occurrences.size() > maxOccurrences) {
        e.occurrences.resize(maxOccurrences);
        e.truncated = true;
    }
    return e;
}

AppointmentDraft EventPlan::occurrenceDraft(const Occurrence &o) const
{
    // Keeps the texts, attachment and advance notice, and clears the repeating fields; an
    // occurrence over several days expires on its last one.
    AppointmentDraft d = m_draft;
    d.kind = Kind::OneShot;
    d.date = o.firstDay;
    d.torment = false;
    d.alternate = false;
    d.expires = o.lastDay > o.firstDay;
    d.expiry = d.expires ? o.lastDay : QDate();
    d.timeFrom.clear();
    d.timeTo.clear();
    if (!o.allDay) {
        d.timeFrom = timeText(o.start.time());
        if (const QDateTime end = o.end(); end > o.start)
            d.timeTo = timeText(end.time());
    }
    return d;
}

} // namespace vk::ical
