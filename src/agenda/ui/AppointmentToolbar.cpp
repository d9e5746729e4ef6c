/*
 * Builds the tool bar of one appointment kind, taking every button's name and most hints from that
 * kind's entry in kindInfo. The buttons go in a fixed order: add, modify, delete, duplicate, print
 * and order, then the filter widgets that AppointmentFilters puts in the same row, then
 * attachments, calendar files, hint, and last the counter label. The calendar button carries a
 * menu of CalendarTransfer entries limited to this kind. After construction only showOrder changes
 * the bar, by swapping the order button's icon.
 */
#include "agenda/ui/AppointmentToolbar.h"

#include "agenda/ui/AppointmentFilters.h"
#include "interchange/ui/CalendarTransfer.h"
#include "platform/ui/Icons.h"
#include "shell/ui/ListGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace vk {

AppointmentToolbar::AppointmentToolbar(Shell &shell, Kind kind, AppointmentFilters *filters, QWidget *parent)
    : ButtonBar(kindInfo(kind).toolbar, 24, parent)
{
    const KindInfo &k = kindInfo(kind);
    add(Add, k.addButton, QStringLiteral("add"), k.addHint);
    // The trailing true is given to exactly the buttons that the class comment lists as needing a
    // listed appointment; add, attach, calendars and hint leave it out.
    add(Modify, k.modButton, QStringLiteral("modify"), k.modHint, true);
    add(Delete, k.delButton, QStringLiteral("delete"), k.delHint, true);
    add(Duplicate, k.dupliButton, QStringLiteral("duplicate"), k.dupliHint, true);
    add(Print, k.printButton, QStringLiteral("print"), QStringLiteral("Stampa impegni (visibili)"), true);
    add(Order, k.orderButton, QStringLiteral("order"), QStringLiteral("Ordine"), true);
    row()->addSpacing(4);
    filters->addTo(row(), this);
    add(Attach, k.attachButton, QStringLiteral("attach"), QStringLiteral("Lista allegati"));
    // Calendar files in and out ("Calendari"), this kind's appointments.
    QToolButton *calendars = add(Calendars, k.calendarButton, QStringLiteral("calendar"), QStringLiteral("Calendari"));
    auto *calendarMenu = new QMenu(calendars);
    calendarMenu->setObjectName(k.calendarButton + QStringLiteral("Menu"));
    // The kind list holds only this section's kind, so the menu's imports and exports cover this
    // kind alone.
    CalendarTransfer::addEntries(calendarMenu, shell, {kind});
    calendars->setMenu(calendarMenu);
    // InstantPopup opens the menu on any click of the button, since the button has no action of
    // its own.
    calendars->setPopupMode(QToolButton::InstantPopup);
    add(Hint, k.hintButton, QStringLiteral("hint"), QStringLiteral("Suggerimento"));
    m_count = listgrid::counterLabel(this, k.countPanel);
    row()->addWidget(m_count);
}

void AppointmentToolbar::showOrder(bool descending)
{
    // Ascending order keeps the plain "order" icon; only descending switches to "order-desc".
    button(Order)->setIcon(icons::get(descending ? QStringLiteral("order-desc") : QStringLiteral("order")));
}

} // namespace vk
