#pragma once

#include <QString>
#include <QTime>
#include <optional>

namespace vk::timetext {

// The two blank forms of a time field: two blanks, the separator, two blanks.
inline const QString BlankColon = QStringLiteral("  :  ");
inline const QString BlankPoint = QStringLiteral("  .  ");

// True for either blank mask, and for a text holding nothing but blanks
// (a time that was never typed, read back from an empty column).
bool isBlank(const QString &text);

// Reads a start time as the alarm clock needs it: "hh:mm" or "hh.mm" (one
// or two hour digits, optional seconds). Blank masks, "24:00" and anything
// that is not a time of day give no value; the caller skips the row.
std::optional<QTime> parse(const QString &text);

} // namespace vk::timetext
