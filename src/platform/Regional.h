#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

namespace vk {

// Regional settings: weekday and month names, separators and the long date
// format. Two conventions, never mixed: the display one (system()) is
// backed by the system locale, and by Italian when the system locale is C
// or POSIX (a bare machine); the storage one (storage()) is always Italian.
// The display convention is given to a part as the clock is (the shell's
// state, the command's context, a constructor); only the program's start
// reads system().
class Regional {
public:
    // The display convention of this process: what the user sees.
    static const Regional &system();
    // The storage convention: the weekday names and date pieces written into
    // the archive and matched against it, Italian whatever the locale of the
    // process, so that an archive reads the same under any language.
    static const Regional &storage();
    // For tests and tools: a fixed locale.
    explicit Regional(const QLocale &locale);

    QLocale locale() const { return m_locale; }

    QString longDayName(int qtWeekday) const;   // 1 = Monday ... 7 = Sunday ("lunedì")
    QString shortDayName(int qtWeekday) const;  // "lun"
    QString longMonthName(int month) const;     // 1..12 ("gennaio")
    // A long weekday name of the storage convention in this convention;
    // a name that is none of them stays as it is.
    QString dayNameFromStorage(const QString &stored) const;
    QString shortMonthName(int month) const;    // "gen"
    QChar dateSeparator() const { return m_dateSep; }
    QChar timeSeparator() const { return m_timeSep; }
    // The long date pattern in the program's own letters ("dddd d mmmm yyyy").
    QString longDatePattern() const { return m_longDate; }
    QString amText() const;
    QString pmText() const;

    // Formats date and time with a pattern of the program's own letters:
    // d dd ddd dddd, m mm mmm mmmm (m after h means minutes), yy yyyy,
    // h hh, n nn, s ss, am/pm, text in double or single quotes kept as is,
    // "/" and ":" replaced by the regional separators.
    QString format(const QString &pattern, const QDate &date, const QTime &time = QTime()) const;
    QString format(const QString &pattern, const QDateTime &dt) const;

private:
    static QLocale systemOrItalian();
    QLocale m_locale;
    QChar m_dateSep = QLatin1Char('/');
    QChar m_timeSep = QLatin1Char(':');
    QString m_longDate;
};

} // namespace vk
