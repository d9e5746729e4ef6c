#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace vk {

// A colour as the archive and the colour files keep it: a 32-bit value laid
// out as 00BBGGRR, or one of the reserved system values (high byte FF, the
// low byte naming a system colour such as the button face).
using ColourValue = quint32;

// Colours as text, both ways: a colour name ("clBlack", "clWhite", ...) when
// the value has one, otherwise "$" and eight hexadecimal digits ("$00A6A6D2").
// Reading also accepts decimal numbers and is case-insensitive for names.
namespace colourtext {

QString toText(ColourValue value);
// Empty when the text is no colour.
std::optional<ColourValue> fromText(const QString &text);
// The message shown when a text is no colour.
QString invalidMessage(const QString &text);

// Conversions to and from the toolkit's colours; system values resolve to
// fixed equivalents (button face: light grey, window: white, ...).
QColor toColor(ColourValue value);
ColourValue fromColor(const QColor &colour);

} // namespace colourtext
} // namespace vk
