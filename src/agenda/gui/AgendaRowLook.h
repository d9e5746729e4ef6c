#pragma once

#include "appearance/GridTheme.h"

#include <QColor>
#include <QString>
#include <array>

namespace vk {

// What the day agenda needs to know of a row to draw it.
struct AgendaRowFacts {
    QString flag;          // "O", "Y", "M", "W"
    QString mode;          // dayofweek: "X" delete after its day, "T" torment
    bool suspended = false;
    bool done = false;     // done on the agenda date (fatto on or after it)
};

// The surroundings of the drawing: theme values, the colours of the four
// appointment sections (one-shot, yearly, monthly, weekly), the day
// agenda's colour, and whether the current section colour is the system
// button face (then rows are not striped).
struct AgendaLookContext {
    GridTheme theme;
    std::array<QColor, 4> kindColours;
    std::array<QColor, 4> barColours;   // the kind marks: section or standard colours
    bool ledBorder = true;              // kind marks outlined in black
    QColor agendaColour;
    bool buttonFaceSection = false;
};

struct AgendaCellLook {
    QColor background;
    QColor text;
    bool strikeOut = false;
};

struct AgendaBarLook {
    QColor fill;
    QColor outline;
};

// Index 0..3 of a kind flag ("O", "Y", "M", "W"); -1 for any other.
int kindIndexOfFlag(const QString &flag);

// The look of a row of DBGrid_Today in the grid style of the context:
// row is 0-based (the first row counts as odd, as the grid numbers rows
// from 1).
AgendaCellLook agendaCellLook(const AgendaLookContext &ctx, int row, bool selected,
                              const AgendaRowFacts &facts);
// The kind mark at the left of the description in the "indicatori" style.
AgendaBarLook agendaBarLook(const AgendaLookContext &ctx, const AgendaRowFacts &facts);
// Width of that mark for a row height: the row height less 20 pixels,
// at least 8 so that its colour shows inside the outline.
int agendaBarWidth(int rowHeight);

} // namespace vk
