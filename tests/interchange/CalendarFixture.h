#pragma once

// A full archive (as the organizer opens it, calendar identities included)
// with quick ways to put appointments in it and to read the day agenda of a
// range of days, for the calendar export and import tests. The tests run in
// the Europe/Rome zone, so that times go out with a VTIMEZONE and a zone of
// daylight saving time is crossed.

#include "../agenda/AppointmentFixture.h"
#include "../store/ArchiveTestUi.h"
#include "agenda/DayFilter.h"
#include "agenda/DayPieces.h"
#include "interchange/IcalSupport.h"
#include "platform/Clock.h"

#include <QMap>
#include <QSet>

#include <ctime>

namespace vk::test {

// The clock the calendar files are written and read by: a fixed moment.
inline const Clock &calendarClock()
{
    static const ManualClock clock(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
    return clock;
}

inline void useRomeTime()
{
    qputenv("TZ", "Europe/Rome");
    tzset();
}

struct CalendarArchive : OpenedArchive {
    qint64 add(QMap<QString, QVariant> cols)
    {
        for (const char *c : {"orario", "orario2"})
            if (!cols.contains(QLatin1String(c)))
                cols.insert(QLatin1String(c), QStringLiteral("  :  "));
        for (const char *c : {"anticipa", "sospeso", "flagscad"})
            if (!cols.contains(QLatin1String(c)))
                cols.insert(QLatin1String(c), QStringLiteral("N"));
        return insertAppointment(db(), cols);
    }
    qint64 oneShot(const QString &id, const QDate &d, QMap<QString, QVariant> more = {})
    {
        more.insert(QStringLiteral("flag"), QStringLiteral("O"));
        more.insert(QStringLiteral("id"), id);
        more.insert(QStringLiteral("datefull"), d);
        return add(more);
    }
    qint64 yearly(const QString &id, const QDate &d, const QString &marker = {}, const QString &startYear = QStringLiteral("SI"),
                  QMap<QString, QVariant> more = {})
    {
        more.insert(QStringLiteral("flag"), QStringLiteral("Y"));
        more.insert(QStringLiteral("id"), id);
        more.insert(QStringLiteral("datefull"), d);
        more.insert(QStringLiteral("data"), DayPieces::of(d).mmdd);
        more.insert(QStringLiteral("dayofmonth"), startYear);
        more.insert(QStringLiteral("dayofweek"), marker);
        return add(more);
    }
    qint64 monthly(const QString &id, const QDate &d, const QString &marker = {}, QMap<QString, QVariant> more = {})
    {
        more.insert(QStringLiteral("flag"), QStringLiteral("M"));
        more.insert(QStringLiteral("id"), id);
        more.insert(QStringLiteral("datefull"), d);
        more.insert(QStringLiteral("dayofmonth"), DayPieces::of(d).dd);
        more.insert(QStringLiteral("dayofweek"), marker);
        return add(more);
    }
    qint64 weekly(const QString &id, const QDate &d, const QString &marker = {}, QMap<QString, QVariant> more = {})
    {
        more.insert(QStringLiteral("flag"), QStringLiteral("W"));
        more.insert(QStringLiteral("id"), id);
        more.insert(QStringLiteral("datefull"), d);
        if (!more.contains(QStringLiteral("dayofweek")))
            more.insert(QStringLiteral("dayofweek"), DayPieces::of(d).dddd);
        more.insert(QStringLiteral("dayindex"), DayPieces::of(d).dayIndex);
        more.insert(QStringLiteral("dayofmonth"), marker);
        return add(more);
    }

    // The day agenda (suspended ones shown) of every day from first to last:
    // for each day the descriptions listed, sorted.
    QMap<QDate, QStringList> agenda(const QDate &first, const QDate &last)
    {
        QMap<QDate, QStringList> days;
        Query q(db());
        for (QDate d = first; d <= last; d = d.addDays(1)) {
            DayFilter::agenda(true).prepare(q, d);
            q.open();
            QStringList ids;
            for (int r = 0; r < q.rowCount(); ++r)
                ids << q.valueAt(r, QStringLiteral("id")).toString();
            ids.sort();
            if (!ids.isEmpty())
                days.insert(d, ids);
        }
        return days;
    }

    int count(const QString &sql) { return scalarOf(db(), sql); }

    static int scalarOf(Database &db, const QString &sql)
    {
        Query q(db);
        q.setSql(sql);
        q.open();
        return q.valueAt(0, 0).toInt();
    }

    // Nine appointments of every kind, marker and form the export writes:
    // times and whole days, periods, alternate periods, expiry, notices, the
    // daily torment, a web address, texts to escape.
    void addEveryShape()
    {
        const QString Y = QStringLiteral("Y");
        weekly("Bisettimanale, di; lunedì\\ é 日本", {2026, 3, 2}, "PA",
               {{"orario", QStringLiteral("10:00")}, {"orario2", QStringLiteral("11:30")}, {"anticipa", Y},
                {"note", QStringLiteral("prima riga\nseconda; riga, con \\ e ü")}});
        yearly("Biennale 31 dicembre", {2024, 12, 31}, "DI");
        yearly("29 febbraio", {2024, 2, 29}, {}, "SI", {{"anticipa", Y}});
        monthly("Mensile 31", {2026, 1, 31}, {}, {{"flagscad", Y}, {"scadenza", QDate(2029, 1, 31)}});
        monthly("Bimestrale 30", {2026, 4, 30}, "PA", {{"orario", QStringLiteral("08:15")}});
        oneShot("Periodo", {2027, 3, 10}, {{"flagscad", Y}, {"scadenza", QDate(2027, 3, 12)}});
        oneShot("Periodo con orario", {2027, 4, 1},
                {{"flagscad", Y}, {"scadenza", QDate(2027, 4, 5)}, {"orario", QStringLiteral("09:00")}});
        oneShot("Tormento", {2026, 6, 10}, {{"dayofweek", QStringLiteral("T")}});
        oneShot("Sito", {2026, 9, 1}, {{"allegato", QStringLiteral("https://example.org/x")}});
    }
};

} // namespace vk::test
