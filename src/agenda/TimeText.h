#pragma once

#include <QChar>
#include <QString>
#include <QTime>

#include <optional>

namespace vk {

// Times of day as appointments keep them: five characters, two hour digits,
// the storage separator ":", two minute digits; "  :  " (blank mask) when
// there is no time. Older archives may hold "." as well; readers take both.
namespace timetext {
inline constexpr QChar StoredSeparator(u':');

// The two blank masks as older archives hold them.
inline const QString BlankColon = QStringLiteral("  :  ");
inline const QString BlankPoint = QStringLiteral("  .  ");

QString blank(QChar separator);
// The one rule for a time that was never typed, whoever reads it (the
// agenda, the alarm clock, the printouts, the command line): nothing but
// white space, mask blanks "_" and separators (":" or "."); an empty or
// null text as well. NEL is not blank, so that a terminal listing shows it
// escaped.
bool isBlank(QStringView text);
// The text to store for what a time field shows (with the display separator
// fieldSeparator): the blank mask, or a valid time written "hh:mm", both
// with the storage separator; nothing when the text is not a valid time.
std::optional<QString> toStored(const QString &fieldText, QChar fieldSeparator);
// What a time field shows for a stored time: its first two and last two
// characters joined by the current separator.
QString toField(const QString &stored, QChar separator);
// What a list shows for a stored time: nothing for the blank mask.
QString shown(const QString &stored);

// Reads a start time as the alarm clock needs it: "hh:mm" or "hh.mm" (one
// or two hour digits, optional seconds). Blank times, "24:00" and anything
// that is not a time of day give no value; the caller skips the row.
std::optional<QTime> parse(const QString &text);

// The messages shown when a time is refused.
QString invalidFromMessage();
QString invalidToMessage();

} // namespace timetext

// The first character turned to upper case when it is a plain ASCII letter;
// the rest as typed.
QString upperFirstAscii(const QString &text);

} // namespace vk
