#pragma once

#include <QChar>
#include <QString>

#include <optional>

namespace vk {

// Times of day as appointments keep them: five characters, two hour digits,
// the storage separator ":", two minute digits; "  :  " (blank mask) when
// there is no time. Older archives may hold "." as well; readers take both.
namespace timetext {
inline constexpr QChar StoredSeparator(u':');

QString blank(QChar separator);
// A field text that is blank: nothing but spaces, mask blanks and separators (":" or ".").
bool isBlankField(const QString &text);
// The text to store for what a time field shows (with the display separator
// fieldSeparator): the blank mask, or a valid time written "hh:mm", both
// with the storage separator; nothing when the text is not a valid time.
std::optional<QString> toStored(const QString &fieldText, QChar fieldSeparator);
// What a time field shows for a stored time: its first two and last two
// characters joined by the current separator.
QString toField(const QString &stored, QChar separator);
// What a list shows for a stored time: nothing for the blank mask.
QString shown(const QString &stored);

// The messages shown when a time is refused.
QString invalidFromMessage();
QString invalidToMessage();

} // namespace timetext

// The first character turned to upper case when it is a plain ASCII letter;
// the rest as typed.
QString upperFirstAscii(const QString &text);

} // namespace vk
