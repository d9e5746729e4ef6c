#pragma once

#include "reminders/PopupSpec.h"
#include "reminders/ReminderRow.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace vk {
class Regional;
}

// The texts take the display convention of dates (regional) from the caller.
namespace vk::remindertext {

// Indent of every line of the pop-ups: fourteen blanks.
inline const QString Indent = QStringLiteral("              ");

// Pattern of the clock in the title strip.
QString clockFormat(bool ampm);
// The title strip: date and time while the program is the active one.
QString clockText(const Regional &regional, const QDateTime &now, bool ampm, bool applicationActive);

// The two texts the message panel alternates during an alarm.
QString alarmLine1();
QString alarmLine2(const QString &description);   // 46-character rule
// The first text of an alarm that rings after its start minute was over.
QString lateAlarmLine1(const QString &startText);

// The alarm pop-up of one appointment; a late one says when it was due.
PopupSpec alarmPopup(const QString &startText, const QString &message, bool late = false);

// One line of the summary and advance pop-ups (61-character rule).
QString noticeLine(const ReminderRow &row);

// "Impegni di oggi": height and text from the day agenda rows; rows
// marked done are left out and change the title.
PopupSpec todaySummary(const Regional &regional, const ReminderRows &agendaRows, const QDate &today);

// Advance notice of day today + k.
QString advanceTitle(const Regional &regional, int k, const QDate &day);
PopupSpec advanceNotice(const Regional &regional, int k, const QDate &day, const ReminderRows &rows);
// The notice shown while the program is locked: nothing of the appointments.
PopupSpec hiddenAdvanceNotice();
// The answer of a check from the options page that found nothing.
PopupSpec nothingAhead(int days);
// Hint of the advance marker beside the side calendar.
QString advanceMarkerHint(int days);

// How many days ahead the advance notices look: 1 to 366, 5 by default.
constexpr int MinAdvanceDays = 1;
constexpr int MaxAdvanceDays = 366;
constexpr int DefaultAdvanceDays = 5;
int clampAdvanceDays(int days);

} // namespace vk::remindertext
