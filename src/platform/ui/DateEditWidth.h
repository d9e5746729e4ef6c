#pragma once

class QDateEdit;

namespace vk {

// Gives a date picker the width of the longest text its display format can
// write (the longest weekday and month names of its locale) in its current
// font, so that no date is ever shown cut ("… dicembre 202"). Call again
// after the font or the format changes.
void fitDateEditWidth(QDateEdit *edit);

} // namespace vk
