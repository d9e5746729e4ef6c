#pragma once

#include "appearance/ColourText.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <array>

namespace vk {

class Database;
struct Settings;

// The nine section colours in tab order: one-shot, yearly, monthly, weekly,
// day agenda, contacts, notes, to-do, options. The same order is used by the
// settings columns, by theme colour files and by ".clr" colour sets.
// The place of each colour in that order.
enum class ColourSlot : int { OneShot, Yearly, Monthly, Weekly, Agenda, Contacts, Notes, ToDo, Options };

struct SectionColours {
    static constexpr int Count = 9;
    std::array<ColourValue, Count> values{};

    static SectionColours standard();

    QColor color(int index) const { return colourtext::toColor(values.at(size_t(index))); }
    QColor color(ColourSlot slot) const { return color(int(slot)); }
    bool operator==(const SectionColours &o) const { return values == o.values; }
    bool operator!=(const SectionColours &o) const { return !(*this == o); }
};

namespace sectioncolours {

// The highlight of the side calendar from the agenda colour: pure white
// would not show and becomes yellow; 0 and $FFFFFFFF become grey.
QColor sideCalendarHighlight(ColourValue agenda);

// Reads the nine columns of the settings row; false (with the message) when
// one of them is no colour, and then the colours are left unchanged.
bool readFromSettings(const Settings &settings, SectionColours &colours, QString *error = nullptr);
// The colours as the settings record keeps them (text notation).
void copyToSettings(const SectionColours &colours, Settings &settings);
// SaveSectionColours: writes the nine colours into the settings record.
void save(Database &db, const SectionColours &colours);

// Colour sets: nine lines, one colour each in the text notation. Reading
// takes the first nine lines; a short file or a line that is no colour
// fails with a message and leaves the colours unchanged.
// Only a regular file of at most MaxSetBytes is read.
inline constexpr qint64 MaxSetBytes = 64 * 1024;
bool readSet(const QString &path, SectionColours &colours, QString *error = nullptr);
// The same for the bytes of a set (error empty when the set is short).
bool parseSet(const QByteArray &bytes, SectionColours &colours, QString *error = nullptr);
bool writeSet(const QString &path, const SectionColours &colours, QString *error = nullptr);

} // namespace sectioncolours
} // namespace vk
