/*
 * Wraps libical for the calendar export and import: one-time setup, UTF-8 conversion, building
 * DATE and DATE-TIME values, and mapping TZIDs and values to zones and local QDateTime.
 * localZone() keeps a process-wide cache of zone copies renamed to the system's plain zone id.
 * ZoneResolver asks for that zone once per reader, and otherwise looks in a file's own VTIMEZONEs
 * before libical's built-in zones. toLocal() and withZone() take the zone a resolver returned.
 */
#include "interchange/IcalSupport.h"

#include <QHash>
#include <QStringList>
#include <QTimeZone>

#include <mutex>

namespace vk::ical {

void init()
{
    static std::once_flag once;
    // call_once makes concurrent first callers wait for the single setup; later calls return at
    // once.
    std::call_once(once, [] {
        icalerror_set_errors_are_fatal(0);
    });
}

QString text(const char *utf8)
{
    // A null libical string gives a null QString, so an absent value tests as empty.
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

QByteArray utf8(const QString &s)
{
    return s.toUtf8();
}

icaltimezone *localZone()
{
    init();
    const QByteArray id = QTimeZone::systemTimeZoneId();
    // All these ids mean UTC: libical's own UTC zone is returned without copying or caching. An
    // empty id, for a system zone that is unknown, falls here too.
    if (id.isEmpty() || id == "UTC" || id == "Etc/UTC" || id == "Etc/Universal" || id == "Universal")
        return icaltimezone_get_utc_timezone();
    // The system's zone under its plain name: a copy of libical's zone with
    // the TZID "Europe/Rome" instead of libical's prefixed one.
    // The copies live as long as the program; the cache frees them at its
    // end, so that nothing is left behind (libical keeps its own zones).
    struct ZoneCache {
        QHash<QByteArray, icaltimezone *> zones;
        QList<icaltimezone *> owned;
        ~ZoneCache()
        {
            for (icaltimezone *z : std::as_const(owned))
                icaltimezone_free(z, 1);
        }
    };
    static ZoneCache cache;
    auto &zones = cache.zones;
    // A cached nullptr is returned as well, so an id libical lacks is looked up only once.
    if (zones.contains(id))
        return zones.value(id);
    icaltimezone *zone = nullptr;
    if (icaltimezone *builtin = icaltimezone_get_builtin_timezone(id.constData())) {
        // The clone, not libical's shared builtin, is the one that gets the plain id as its TZID.
        icalcomponent *vtz = icalcomponent_new_clone(icaltimezone_get_component(builtin));
        icalproperty *tzid = icalcomponent_get_first_property(vtz, ICAL_TZID_PROPERTY);
        if (tzid)
            icalproperty_set_tzid(tzid, id.constData());
        zone = icaltimezone_new();
        // On failure the builtin is used as it is: the zone rules are the same, only the TZID
        // stays libical's.
        if (!icaltimezone_set_component(zone, vtz)) {
            icaltimezone_free(zone, 1);
            icalcomponent_free(vtz);
            zone = builtin;
        } else {
            cache.owned << zone;
        }
    }
    // Cached whatever the outcome, nullptr included when there is no builtin by this id.
    zones.insert(id, zone);
    return zone;
}

bool isRealTime(const icaltimetype &t)
{
    // QDate::isValid checks the day against its month, so 30 February fails here.
    if (icaltime_is_null_time(t) || t.year < 1 || t.year > 9999 || !QDate::isValid(t.year, t.month, t.day))
        return false;
    // Second 60 admits a leap second; toLocal reads it as :59.
    return t.is_date || (t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 60);
}

icaltimetype dateValue(const QDate &date)
{
    icaltimetype t = icaltime_null_date();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    // libical's null date carries -1 in its time fields; its arithmetic
    // would read them as the last second of the day before.
    t.hour = t.minute = t.second = 0;
    t.is_date = 1;
    return t;
}

icaltimetype dateTimeValue(const QDate &date, const QTime &time, icaltimezone *zone)
{
    icaltimetype t = icaltime_null_time();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    t.hour = time.hour();
    t.minute = time.minute();
    // The QTime's seconds are dropped.
    t.second = 0;
    t.is_date = 0;
    t.zone = zone;
    return t;
}

icaltimetype endOfLocalDayUtc(const QDate &date)
{
    // The last local second, in UTC: at UTC+1, 10 March 23:59:59 becomes 22:59:59 UTC; at UTC-5 it
    // becomes 11 March 04:59:59.
    const QDateTime end = QDateTime(date, QTime(23, 59, 59)).toUTC();
    icaltimetype t = dateTimeValue(end.date(), end.time(), icaltimezone_get_utc_timezone());
    // dateTimeValue zeroed the seconds; the 59 is put back.
    t.second = end.time().second();
    return t;
}

icaltimezone *ZoneResolver::zoneOf(icalproperty *prop) const
{
    if (!prop)
        return nullptr;
    icalparameter *p = icalproperty_get_first_parameter(prop, ICAL_TZID_PARAMETER);
    if (!p)
        return nullptr;
    return zoneByTzid(text(icalparameter_get_tzid(p)));
}

icaltimezone *ZoneResolver::zoneByTzid(const QString &tzid) const
{
    if (tzid.isEmpty())
        return nullptr;
    const QByteArray raw = utf8(tzid);
    if (m_calendar) {
        // The calendar's own VTIMEZONE wins over a system zone of the same name.
        if (icaltimezone *z = icalcomponent_get_timezone(m_calendar, raw.constData()))
            return z;
    }
    QStringList candidates{tzid};
    // "/mozilla.org/20050126_1/Europe/Rome": the location is the tail.
    const QStringList parts = tzid.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The tails are tried longest first: "/mozilla.org/20050126_1/Europe/Rome" splits into four
    // parts and adds "20050126_1/Europe/Rome", "Europe/Rome" and "Rome" after the TZID itself.
    for (int n = 3; n >= 1; --n)
        if (parts.size() > n)
            candidates << parts.mid(parts.size() - n).join(QLatin1Char('/'));
    const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(raw);
    if (!iana.isEmpty())
        candidates << QString::fromLatin1(iana);
    for (const QString &c : candidates) {
        // UTC names map to libical's single UTC zone.
        if (c == QLatin1String("UTC") || c == QLatin1String("GMT") || c == QLatin1String("Etc/UTC"))
            return icaltimezone_get_utc_timezone();
        if (icaltimezone *z = icaltimezone_get_builtin_timezone(utf8(c).constData()))
            return z;
    }
    return nullptr;
}

icaltimetype withZone(icaltimetype t, icaltimezone *zone)
{
    // DATE and UTC values keep what they have; only floating or zoned date-times take the zone,
    // nullptr included.
    if (!t.is_date && !icaltime_is_utc(t))
        t.zone = zone;
    return t;
}

void ZoneResolver::readLocal() const
{
    if (m_localRead)
        return;
    // The flag is set first, and the mutable members let the const getters cache their answer.
    m_localRead = true;
    m_local = localZone();
    m_systemId = QTimeZone::systemTimeZoneId();
}

icaltimezone *ZoneResolver::local() const
{
    readLocal();
    return m_local;
}

const QByteArray &ZoneResolver::systemId() const
{
    readLocal();
    return m_systemId;
}

QDateTime toLocal(icaltimetype t, icaltimezone *zone)
{
    const QDate date(t.year, t.month, t.day);
    if (t.is_date)
        return QDateTime(date, QTime(0, 0));
    const QTime time(t.hour, t.minute, qMin(t.second, 59)); // a leap second reads as :59
    if (icaltime_is_utc(t))
        return QDateTime(date, time, Qt::UTC).toLocalTime();
    // A zone argument takes precedence over the one the value carries.
    if (!zone)
        zone = const_cast<icaltimezone *>(t.zone);
    if (!zone)
        return QDateTime(date, time);
    if (zone == icaltimezone_get_utc_timezone())
        return QDateTime(date, time, Qt::UTC).toLocalTime();
    // Epoch seconds carry the zone's offset for that very instant.
    const time_t secs = icaltime_as_timet_with_zone(t, zone);
    return QDateTime::fromSecsSinceEpoch(qint64(secs)).toLocalTime();
}

} // namespace vk::ical
