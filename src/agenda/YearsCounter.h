#pragma once

#include <QDate>
#include <QString>

namespace vk {

class Regional;

// Years of a yearly appointment that has a start year (birthdays,
// anniversaries).
namespace years {

// Full years from start to date; negative when start is after date.
int fullYears(const QDate &start, const QDate &date);
// The dialog's text under "La ricorrenza ha un anno d'inizio" while it is
// ticked: "Conteggio anni: 45 - Periodo: 15 giu 1980 - 15 giu 2025".
QString dialogText(const QDate &start, const QDate &today, const Regional &regional);
// Panel_Conteggio: "45 anni" and 26 spaces.
QString panelText(const QDate &start, const QDate &today);

} // namespace years
} // namespace vk
