#pragma once

#include <QString>

namespace vk::textpreview {

// What a list, a memo, a tooltip or a pop-up shows of a text that may be of
// any size: drawing a long unbroken line costs the square of its length, so
// a preview shows a bounded beginning and says the rest is elsewhere. The
// whole text stays in the archive and in the editors.

inline constexpr int CellChars = 1000;   // a grid cell or a one-line label: wider than any screen
inline constexpr int MemoChars = 2000;   // a read-only note box
inline constexpr int LineChars = 1000;   // one line of a message box

// The text itself when it has at most maxChars characters, else its
// beginning and "…" (never cutting a surrogate pair).
QString cut(const QString &text, int maxChars);
// A note box's share of notes: cut to MemoChars, with a last line saying
// that the rest is in the record's own window.
QString memo(const QString &notes);
// Each line of a message cut to LineChars, at most maxLines lines.
QString message(const QString &text, int maxLines = 60);

} // namespace vk::textpreview
