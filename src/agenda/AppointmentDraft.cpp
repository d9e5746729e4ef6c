/*
 * Turns what an appointment dialog holds into the column values stored in VLarc66. sharedColumns()
 * gives what every kind stores and kindColumns() what the kind keeps of its start day and mode;
 * updateColumns() joins the two. insertColumns() adds the flag, a never-done state for the agenda
 * date and, for a yearly birthday, the contact key. Empty text and invalid dates are stored as
 * NULL through the helpers at the top.
 */
#include "agenda/AppointmentDraft.h"

#include "agenda/DayPieces.h"
#include "agenda/DoneTracking.h"
#include "agenda/TimeText.h"
#include "store/Query.h"

namespace vk {

namespace {
QVariant textOrNull(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}
QString yesNo(bool b) { return b ? QStringLiteral("Y") : QStringLiteral("N"); }
QVariant dateValue(const QDate &d) { return d.isValid() ? QVariant(Query::isoDate(d)) : QVariant(); }
} // namespace

OneShotMode AppointmentDraft::mode() const
{
    // Checked before deleteAfter: that order is how torment wins when both options are set.
    if (torment)
        return OneShotMode::Torment;
    if (deleteAfter)
        return OneShotMode::DeleteAfter;
    return OneShotMode::None;
}

AppointmentDraft AppointmentDraft::birthday(const QDate &date, const QString &name, const QString &email,
                                            const QString &codcon)
{
    AppointmentDraft d;
    d.kind = Kind::Yearly;
    d.date = date;
    // Expiry is set to the date, but expires stays false, so flagscad is stored as "N" while
    // scadenza still holds the date.
    d.expiry = date;
    d.description = QStringLiteral("Compleanno di ") + name;
    d.search = name;
    d.hasStartYear = true;
    if (!email.isEmpty())
        d.attachment = QStringLiteral("mailto:") + email;
    d.birthdayKey = codcon;
    return d;
}

QVector<AppointmentDraft::Column> AppointmentDraft::sharedColumns() const
{
    // Empty times are stored as the blank time text, never as NULL.
    const QString blank = timetext::blank(timetext::StoredSeparator);
    // A one-shot appointment in either mode is a single day.
    const bool period = expires && !(kind == Kind::OneShot && mode() != OneShotMode::None);
    return {{QStringLiteral("id"), textOrNull(upperFirstAscii(description))},
            {QStringLiteral("note"), textOrNull(notes)},
            {QStringLiteral("orario"), timeFrom.isEmpty() ? blank : timeFrom},
            {QStringLiteral("orario2"), timeTo.isEmpty() ? blank : timeTo},
            {QStringLiteral("ricerca"), textOrNull(upperFirstAscii(search))},
            {QStringLiteral("allegato"), textOrNull(attachment)},
            {QStringLiteral("anticipa"), yesNo(advance)},
            {QStringLiteral("sospeso"), yesNo(suspended)},
            {QStringLiteral("flagscad"), yesNo(period)},
            {QStringLiteral("scadenza"), dateValue(expiry.isValid() ? expiry : date)}};
}

QVector<AppointmentDraft::Column> AppointmentDraft::kindColumns() const
{
    const QVariant datefull = dateValue(date);
    if (kind == Kind::OneShot) {
        QString m;
        if (mode() == OneShotMode::Torment)
            m = QStringLiteral("T");
        else if (mode() == OneShotMode::DeleteAfter)
            m = QStringLiteral("X");
        return {{QStringLiteral("datefull"), datefull}, {QStringLiteral("dayofweek"), textOrNull(m)}};
    }
    // The recurring kinds keep pieces of their start day.
    const DayPieces pieces = DayPieces::of(date);
    const StartMarkers markers = startMarkersOf(date);
    switch (kind) {
    case Kind::OneShot:
        break;
    case Kind::Yearly:
        // Yearly keeps "SI"/"NO" in dayofmonth rather than a day, and its alternate marker in
        // dayofweek.
        return {{QStringLiteral("dayofmonth"), hasStartYear ? QStringLiteral("SI") : QStringLiteral("NO")},
                {QStringLiteral("dayofweek"), alternate ? QVariant(markers.year) : QVariant()},
                {QStringLiteral("datefull"), datefull},
                {QStringLiteral("data"), pieces.mmdd}};
    case Kind::Monthly:
        // A day typed in the dialog is stored as entered, ahead of the dialog date's own day.
        return {{QStringLiteral("dayofmonth"), dayOfMonthText.isEmpty() ? pieces.dd : dayOfMonthText},
                {QStringLiteral("dayofweek"), alternate ? QVariant(markers.month) : QVariant()},
                {QStringLiteral("datefull"), datefull}};
    case Kind::Weekly:
        // Weekly stores the day name and its index, which the weekly list orders by; its alternate
        // marker moves into dayofmonth.
        return {{QStringLiteral("dayofweek"), pieces.dddd},
                {QStringLiteral("dayindex"), pieces.dayIndex},
                {QStringLiteral("dayofmonth"), alternate ? QVariant(markers.week) : QVariant()},
                {QStringLiteral("datefull"), datefull}};
    }
    // Reached only by a Kind value outside the listed cases.
    return {};
}

QVector<AppointmentDraft::Column> AppointmentDraft::updateColumns() const
{
    QVector<Column> cols = kindColumns();
    // Up to 4 kind columns, plus 10 shared, plus up to 4 that insertColumns() appends (flag,
    // fatto, flagfatto, dayindex).
    cols.reserve(cols.size() + 14);
    cols += sharedColumns();
    return cols;
}

QVector<AppointmentDraft::Column> AppointmentDraft::insertColumns(const QDate &agendaDate) const
{
    QVector<Column> cols = updateColumns();
    // A new appointment starts in the never-done state, as judged from the agenda date.
    const DoneState never = DoneTracking::never(agendaDate);
    cols.push_back({QStringLiteral("flag"), flagText(kind)});
    cols.push_back({QStringLiteral("fatto"), dateValue(never.fatto)});
    cols.push_back({QStringLiteral("flagfatto"), never.flagText()});
    if (kind == Kind::Yearly && !birthdayKey.isEmpty()) {
        bool numeric = false;
        const double key = birthdayKey.toDouble(&numeric);
        // A numeric key such as "42" is stored as the number 42; any other key is stored as text.
        // Yearly rows reuse dayindex for it.
        cols.push_back({QStringLiteral("dayindex"), numeric ? QVariant(key) : QVariant(birthdayKey)});
    }
    return cols;
}

} // namespace vk
