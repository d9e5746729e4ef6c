/*
 * Lights the busy days of the side panel's calendar. markLater starts a single-shot 1 ms timer, so
 * several requests made before it fires end in a single mark. mark clears the lit days, sets the
 * colours, asks BusyDays for the codes of the month of the source date (limited to the panel's
 * marked kinds, with or without suspended appointments), then stores the code and lights each day
 * returned. applyColours takes the light colour from the slot of the highlighted kind, and the
 * strip colours and border from the agenda look.
 */
#include "agenda/ui/BusyDayMarker.h"

#include "agenda/BusyDays.h"
#include "agenda/gui/AgendaRowLook.h"
#include "agenda/ui/AgendaSidePanel.h"
#include "agenda/ui/BusyDayCalendar.h"
#include "appearance/ColourText.h"
#include "shell/AppState.h"
#include "shell/ui/ErrorBoundary.h"

namespace vk {

namespace {
// Colour of lit days: white would not show, so it becomes yellow; black
// and "no colour" become grey.
QColor lightColour(ColourValue value)
{
    // Colour values are compared as raw numbers before conversion, per the comment above.
    if (value == 0x00FFFFFF)
        return QColor(0xFF, 0xFF, 0x00);
    if (value == 0 || value == 0xFFFFFFFF)
        return QColor(0x80, 0x80, 0x80);
    return colourtext::toColor(value);
}

ColourSlot colourOfKind(char kind)
{
    switch (kind) {
    case 'O': return ColourSlot::OneShot;
    case 'Y': return ColourSlot::Yearly;
    case 'M': return ColourSlot::Monthly;
    case 'W': return ColourSlot::Weekly;
    // Any other kind, including the 0 used while excluding, falls back to the agenda's colour
    // slot.
    default: return ColourSlot::Agenda;
    }
}
} // namespace

BusyDayMarker::BusyDayMarker(AppState &state, AgendaSidePanel *side, Sources sources, QWidget *parent)
    : QObject(parent), m_state(state), m_side(side), m_sources(std::move(sources)), m_parent(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(1);
    connect(&m_timer, &QTimer::timeout, this, &BusyDayMarker::mark);
}

void BusyDayMarker::applyColours()
{
    BusyDayCalendar *cal = m_side->calendar();
    // While the panel is excluding, kind 0 is used, which selects the Agenda slot.
    const char kind = m_side->excluding() ? 0 : m_side->highlightedKind();
    cal->setColorLight(lightColour(m_state.colours().values.at(size_t(colourOfKind(kind)))));
    const AgendaLookContext ctx = m_sources.look();
    cal->setStripColours(ctx.barColours);
    cal->setStripBorder(ctx.ledBorder);
}

void BusyDayMarker::mark()
{
    // Stopping the timer means a mark called directly does not run a second time when a pending
    // timeout fires.
    m_timer.stop();
    if (!m_state.database())
        return;
    BusyDayCalendar *cal = m_side->calendar();
    cal->clearLit();
    applyColours();
    const QDate date = m_sources.date();
    QMap<QDate, QString> codes;
    // If the query fails, guarded returns false and the calendar stays cleared, with no days lit.
    if (!guarded(m_parent, [&] {
            codes = BusyDays::ofMonth(*m_state.database(), date.year(), date.month(), m_side->markedKinds(),
                                      m_sources.withSuspended());
        }))
        return;
    for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
        cal->setKindCode(it.key(), it.value());
        cal->lightDate(it.key());
    }
    cal->update();
}

} // namespace vk
