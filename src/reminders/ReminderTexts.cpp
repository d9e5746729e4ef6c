/*
 * Builds the texts and pop-up descriptions that the reminder part shows: the title-strip clock,
 * the two alarm lines of the message panel, the alarm pop-up, and the today and advance notices.
 * Dates go through the caller's Regional, so every title follows the user's date convention. The
 * notice pop-ups list one line per appointment row from noticeLine, and their height is a base of
 * 80 plus 16 for each listed line. The functions keep no state, and each call returns a fresh
 * string or PopupSpec.
 */
#include "reminders/ReminderTexts.h"

#include "platform/Regional.h"
#include "agenda/TimeText.h"

namespace vk::remindertext {

namespace {
// The date pattern of every notice title. Regional::format reads its letters.
const QString LongDate = QStringLiteral("dddd d mmmm yyyy");
// Shown in place of a time that is stored in the point-separated blank form.
const QString NoTime = QStringLiteral("__.__");
constexpr int LineHeight = 16;
// Height of a notice with no lines. For example, three listed rows give 80 + 3 × 16 = 128.
constexpr int NoticeBaseHeight = 80;

// Cuts a text longer than limit to its first limit - 3 characters + "...".
QString cut(const QString &text, int limit)
{
    // A text of exactly limit characters is kept whole.
    if (text.size() <= limit)
        return text;
    // The result is exactly limit long. For example, a 50-character text with limit 46 keeps 43
    // characters plus "...", which is 46.
    return text.left(limit - 3) + QStringLiteral("...");
}

QString longDate(const Regional &regional, const QDate &d)
{
    return regional.format(LongDate, d);
}

// Joins the lines of the rows, each ended by a carriage return.
QString noticeText(const ReminderRows &rows, bool skipDone, bool *metDone, int *lines)
{
    QString text;
    for (const ReminderRow &row : rows) {
        // Done rows are dropped only on request. metDone records that at least one was dropped, so
        // the title can say so.
        if (skipDone && row.flagfatto == QLatin1String("Y")) {
            if (metDone)
                *metDone = true;
            continue;
        }
        text += noticeLine(row) + QLatin1Char('\r');
        // Only written rows are counted, so a height built from this count matches the text
        // actually shown.
        if (lines)
            ++*lines;
    }
    return text;
}
} // namespace

QString clockFormat(bool ampm)
{
    return ampm ? QStringLiteral("dddd d mmmm yyyy - hh:mm:ss am/pm")
                : QStringLiteral("dddd d mmmm yyyy - hh:mm:ss");
}

QString clockText(const Regional &regional, const QDateTime &now, bool ampm, bool applicationActive)
{
    // While another program is active, the strip shows the fixed program name instead of the
    // ticking clock.
    if (!applicationActive)
        return QStringLiteral("Velmora Organizer");
    return regional.format(clockFormat(ampm), now);
}

QString alarmLine1()
{
    return QStringLiteral(" Sbrigati! È ora di... ");
}

QString alarmLine2(const QString &description)
{
    // The leading blank and the '!' count toward the 46. A 44-character description fits exactly;
    // a 45-character one becomes 43 characters plus "...".
    return cut(QLatin1Char(' ') + description + QLatin1Char('!'), 46);
}

QString lateAlarmLine1(const QString &startText)
{
    return QStringLiteral(" Sbrigati! Alle %1 era ora di... ").arg(startText);
}

PopupSpec alarmPopup(const QString &startText, const QString &message, bool late)
{
    PopupSpec p;
    // A fixed height, whatever the length of the message.
    p.height = 96;
    p.text = Indent + message;
    p.title = late ? QStringLiteral("Sbrigati! Alle %1 era ora di...").arg(startText)
                   : QStringLiteral("Sbrigati! Sono le ") + startText + QStringLiteral(", è ora di...");
    p.displaySeconds = 10;
    p.alignLeft = true;
    return p;
}

QString noticeLine(const ReminderRow &row)
{
    // A time read back from an empty column counts as the blank mask.
    const QString start = row.orario.trimmed().isEmpty() ? timetext::BlankColon : row.orario;
    const QString end = row.orario2.trimmed().isEmpty() ? timetext::BlankColon : row.orario2;
    // The blank test on the next lines uses start, not s. A point-form blank is therefore not
    // treated as missing and is shown as "__.__".
    const QString s = start == timetext::BlankPoint ? NoTime : start;
    const QString e = end == timetext::BlankPoint ? NoTime : end;
    QString line;
    // Three shapes: with no start time, the label plus the id; with a start only, "start : id";
    // with both, "start - end : id". The 14-blank indent counts toward the 61, leaving 47
    // characters for the rest.
    if (start == timetext::BlankColon)
        line = Indent + QStringLiteral("senza orario: ") + row.id;
    else if (end == timetext::BlankColon)
        line = Indent + s + QStringLiteral(" : ") + row.id;
    else
        line = Indent + s + QStringLiteral(" - ") + e + QStringLiteral(" : ") + row.id;
    return cut(line, 61);
}

PopupSpec todaySummary(const Regional &regional, const ReminderRows &agendaRows, const QDate &today)
{
    bool metDone = false;
    int lines = 0;
    PopupSpec p;
    p.text = noticeText(agendaRows, true, &metDone, &lines);
    // The height follows the lines written, not the row count, so skipped done rows take no space.
    p.height = NoticeBaseHeight + LineHeight * lines;
    p.title = (metDone ? QStringLiteral("Impegni (non svolti) di oggi: ")
                       : QStringLiteral("Impegni di oggi: "))
        + longDate(regional, today);
    p.displaySeconds = 10;
    return p;
}

QString advanceTitle(const Regional &regional, int k, const QDate &day)
{
    // One day ahead has its own wording; any other k is written as a number. Both titles end with
    // a carriage return.
    if (k == 1)
        return QStringLiteral("Ti anticipo che domani, ovvero ") + longDate(regional, day) + QLatin1Char('\r');
    return QStringLiteral("Ti anticipo che tra %1 giorni, ovvero ").arg(k) + longDate(regional, day)
        + QLatin1Char('\r');
}

PopupSpec advanceNotice(const Regional &regional, int k, const QDate &day, const ReminderRows &rows)
{
    PopupSpec p;
    // No row is skipped here, so the height is based on every row.
    p.height = NoticeBaseHeight + LineHeight * int(rows.size());
    p.title = advanceTitle(regional, k, day);
    p.text = noticeText(rows, false, nullptr, nullptr);
    p.displaySeconds = 0;
    return p;
}

PopupSpec hiddenAdvanceNotice()
{
    PopupSpec p;
    // A fixed height, so that not even the number of appointments shows.
    p.height = 96;
    p.title = QStringLiteral("Si avvicinano degli impegni importanti!");
    p.text = Indent + QStringLiteral("Inserisci la password per scoprire a cosa mi riferisco.");
    p.displaySeconds = 0;
    return p;
}

PopupSpec nothingAhead(int days)
{
    PopupSpec p;
    // Only a title and no text, so the base height alone is used.
    p.height = NoticeBaseHeight;
    p.title = QStringLiteral("Nessun impegno importante in vista per i prossimi %1 giorni.").arg(days);
    p.displaySeconds = 5;
    return p;
}

QString advanceMarkerHint(int days)
{
    return QStringLiteral("Hai degli impegni importanti nei prossimi %1 giorni").arg(days);
}

int clampAdvanceDays(int days)
{
    // Values outside the range are clamped. For example, 0 becomes 1 and 400 becomes 366.
    return qBound(MinAdvanceDays, days, MaxAdvanceDays);
}

} // namespace vk::remindertext
