#pragma once

#include <QString>

namespace vk::deletequestion {

// The question that confirms the delete of an appointment (day agenda and
// the four appointment sections alike): the fixed opening, the description
// and one of eight closing phrases drawn at random, nothing between them:
//   ' Stai per eliminare "Dentista", ci hai pensato bene?'

// Number of outcomes of the draw: 0 to 13; the first six phrases have two
// numbers each, the last two one.
constexpr int DrawCount = 14;

// The closing phrase of a drawn number (taken modulo DrawCount).
QString closingPhrase(int drawn);
// A uniform draw from 0 to DrawCount - 1.
int draw();
// The question for a description with a given draw, and with a fresh one.
QString text(const QString &description, int drawn);
QString text(const QString &description);

} // namespace vk::deletequestion
