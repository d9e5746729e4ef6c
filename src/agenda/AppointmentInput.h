#pragma once

#include "agenda/AppointmentDraft.h"

#include <QString>

namespace vk::appointmentinput {

// Which field a refusal speaks of (the dialog puts the focus there).
enum class Field { None, Description, TimeFrom, TimeTo, Expiry };

struct Problem {
    Field field = Field::None;
    QString message; // one line, Italian
    explicit operator bool() const { return field != Field::None; }
};

// The longest description an appointment keeps.
inline constexpr int DescriptionMax = 255;

// The check every writer of an appointment makes before it stores one (the
// add and modify dialogs and `velmora appointments add|set`): a
// description, times that are times, an expiry not before the date.
// fromText and toText are the times as typed ("9:30", "09.30", the blank
// mask or nothing for no time, with timeSeparator between hours and
// minutes as the display convention writes them); on success they are in
// draft as stored.
Problem complete(AppointmentDraft &draft, const QString &fromText, const QString &toText, QChar timeSeparator);

} // namespace vk::appointmentinput
