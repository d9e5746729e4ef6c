#include "agenda/ui/AppointmentToolbar.h"

#include "agenda/ui/AppointmentFilters.h"
#include "interchange/ui/CalendarTransfer.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ToolButtons.h"
#include "shell/ui/ListGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace vk {

namespace {
constexpr ToolButtonLook BarLook{24, true};
} // namespace

AppointmentToolbar::AppointmentToolbar(Shell &shell, Kind kind, AppointmentFilters *filters, QWidget *parent)
    : QWidget(parent)
{
    const KindInfo &k = kindInfo(kind);
    setObjectName(k.toolbar);
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    auto add = [&](Button b, const QString &name, const char *icon, const QString &hint) {
        m_buttons[b] = toolButton(this, name, QString::fromLatin1(icon), hint, QString(), BarLook);
        h->addWidget(m_buttons[b]);
        connect(m_buttons[b], &QToolButton::clicked, this, [this, b] { emit pressed(b); });
    };
    add(Add, k.addButton, "add", k.addHint);
    add(Modify, k.modButton, "modify", k.modHint);
    add(Delete, k.delButton, "delete", k.delHint);
    add(Duplicate, k.dupliButton, "duplicate", k.dupliHint);
    add(Print, k.printButton, "print", QStringLiteral("Stampa impegni (visibili)"));
    add(Order, k.orderButton, "order", QStringLiteral("Ordine"));
    h->addSpacing(4);
    filters->addTo(h, this);
    add(Attach, k.attachButton, "attach", QStringLiteral("Lista allegati"));
    // Calendar files in and out ("Calendari"), this kind's appointments.
    add(Calendars, k.calendarButton, "calendar", QStringLiteral("Calendari"));
    auto *calendarMenu = new QMenu(m_buttons[Calendars]);
    calendarMenu->setObjectName(k.calendarButton + QStringLiteral("Menu"));
    CalendarTransfer::addEntries(calendarMenu, shell, {kind});
    m_buttons[Calendars]->setMenu(calendarMenu);
    m_buttons[Calendars]->setPopupMode(QToolButton::InstantPopup);
    add(Hint, k.hintButton, "hint", QStringLiteral("Suggerimento"));
    m_count = listgrid::counterLabel(this, k.countPanel);
    h->addWidget(m_count);
}

void AppointmentToolbar::setRowsListed(bool rows)
{
    for (Button b : {Delete, Modify, Duplicate, Print, Order})
        m_buttons[b]->setEnabled(rows);
}

void AppointmentToolbar::showOrder(bool descending)
{
    m_buttons[Order]->setIcon(icons::get(descending ? QStringLiteral("order-desc") : QStringLiteral("order")));
}

} // namespace vk
