/*
 * Builds each Regional from a locale: the separators come from the locale's short formats and the
 * long date pattern from its long format. It also formats dates with the program's own pattern
 * letters. system() and storage() are each built once, on first use, and then shared.
 * dayNameFromStorage() maps a stored Italian weekday name through storage() into this locale.
 */
#include "platform/Regional.h"

namespace vk {

namespace {
QChar firstSeparator(const QString &qtFormat, const QString &letters, QChar fallback)
{
    // The first character that is not a letter, digit, blank or quote is the separator: a format
    // such as "dd.MM.yy" gives '.', and one with none gives the fallback.
    for (const QChar c : qtFormat)
        if (!c.isLetterOrNumber() && !c.isSpace() && !letters.contains(c) && c != QLatin1Char('\''))
            return c;
    return fallback;
}
} // namespace

QLocale Regional::systemOrItalian()
{
    const QLocale sys = QLocale::system();
    // A C locale, as on a bare machine, is replaced by Italian.
    if (sys.language() == QLocale::C)
        return QLocale(QLocale::Italian, QLocale::Italy);
    return sys;
}

const Regional &Regional::system()
{
    // Built once from the locale at the first call; a later change of the system locale is not
    // seen.
    static const Regional r(systemOrItalian());
    return r;
}

const Regional &Regional::storage()
{
    static const Regional r(QLocale(QLocale::Italian, QLocale::Italy));
    return r;
}

Regional::Regional(const QLocale &locale) : m_locale(locale)
{
    m_dateSep = firstSeparator(locale.dateFormat(QLocale::ShortFormat), QString(), QLatin1Char('/'));
    m_timeSep = firstSeparator(locale.timeFormat(QLocale::ShortFormat), QString(), QLatin1Char(':'));
    // Qt's long format uses the same letters as ours, except minutes; a
    // date format holds no minutes, so only "M" becomes "m".
    QString f = locale.dateFormat(QLocale::LongFormat);
    f.replace(QLatin1Char('M'), QLatin1Char('m'));
    m_longDate = f;
}

QString Regional::longDayName(int d) const { return m_locale.dayName(d, QLocale::LongFormat); }
QString Regional::dayNameFromStorage(const QString &stored) const
{
    // Weekdays 1 to 7 are tried against the storage names; with an Italian locale each name maps
    // to itself.
    for (int d = 1; d <= 7; ++d)
        if (storage().longDayName(d) == stored)
            return longDayName(d);
    return stored;
}

QString Regional::shortDayName(int d) const { return m_locale.dayName(d, QLocale::ShortFormat); }
QString Regional::longMonthName(int m) const { return m_locale.monthName(m, QLocale::LongFormat); }
QString Regional::shortMonthName(int m) const { return m_locale.monthName(m, QLocale::ShortFormat); }
QString Regional::amText() const { return m_locale.amText(); }
QString Regional::pmText() const { return m_locale.pmText(); }

QString Regional::format(const QString &pattern, const QDateTime &dt) const
{
    return format(pattern, dt.date(), dt.time());
}

QString Regional::format(const QString &pattern, const QDate &date, const QTime &time) const
{
    const QString lower = pattern.toLower();
    // Decided once for the whole pattern, so an am/pm anywhere makes every hour field twelve-hour.
    const bool twelveHour = lower.contains(QLatin1String("am/pm")) || lower.contains(QLatin1String("a/p"));
    QString out;
    bool lastWasHour = false;
    int i = 0;
    const int n = pattern.size();
    auto runOf = [&](QChar c) {
        int j = i;
        while (j < n && pattern.at(j).toLower() == c)
            ++j;
        return j - i;
    };
    // Two-digit padding with a leading zero: 7 becomes "07".
    auto pad2 = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    while (i < n) {
        const QChar c = pattern.at(i);
        const QChar lc = c.toLower();
        // Quoted text is copied without its quotes; an unclosed quote runs to the end of the
        // pattern.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = pattern.indexOf(c, i + 1);
            const int stop = end < 0 ? n : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (lower.mid(i, 5) == QLatin1String("am/pm")) {
            // An invalid time, as when none is given, reads as am.
            const bool pm = time.isValid() && time.hour() >= 12;
            out += pm ? QStringLiteral("pm") : QStringLiteral("am");
            i += 5;
            continue;
        }
        if (lc == QLatin1Char('d')) {
            const int k = runOf(lc);
            if (k == 1) out += QString::number(date.day());
            else if (k == 2) out += pad2(date.day());
            else if (k == 3) out += shortDayName(date.dayOfWeek());
            else out += longDayName(date.dayOfWeek());
            i += k;
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('m')) {
            const int k = runOf(lc);
            // After an hour field one or two m's are minutes, so "hh:mm" gives hours and minutes
            // while "dd/mm" gives day and month.
            if (lastWasHour && k <= 2) {
                out += k == 1 ? QString::number(time.minute()) : pad2(time.minute());
            } else if (k == 1) out += QString::number(date.month());
            else if (k == 2) out += pad2(date.month());
            else if (k == 3) out += shortMonthName(date.month());
            else out += longMonthName(date.month());
            i += k;
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('y')) {
            const int k = runOf(lc);
            // Year 5 gives "05" for yy and "0005" for yyyy.
            if (k <= 2) out += pad2(date.year() % 100);
            else out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            i += k;
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('h')) {
            const int k = runOf(lc);
            int h = time.hour();
            if (twelveHour) {
                // Traced: hour 0 gives 12 and hour 13 gives 1.
                h %= 12;
                if (h == 0) h = 12;
            }
            out += k == 1 ? QString::number(h) : pad2(h);
            i += k;
            lastWasHour = true;
            continue;
        }
        if (lc == QLatin1Char('n')) {
            const int k = runOf(lc);
            out += k == 1 ? QString::number(time.minute()) : pad2(time.minute());
            i += k;
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('s')) {
            const int k = runOf(lc);
            out += k == 1 ? QString::number(time.second()) : pad2(time.second());
            i += k;
            lastWasHour = false;
            continue;
        }
        // Only "/" and ":" take the regional separators; any other character, such as "-" or a
        // blank, is copied.
        if (c == QLatin1Char('/')) out += m_dateSep;
        else if (c == QLatin1Char(':')) out += m_timeSep;
        else out += c;
        // Separators between hours and minutes keep the minutes reading of "m".
        ++i;
    }
    return out;
}

} // namespace vk
