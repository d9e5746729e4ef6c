/*
 * Fills the agenda's button bar with its ten buttons in Button order, each with an object name, an
 * icon name and a tip. The six buttons passed true are the ones the header lists as needing an
 * appointment. The side panel switch stands 8 pixels apart and is checkable, and a stretch pushes
 * the day's counter to the right end.
 */
#include "agenda/ui/TodayToolbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace vk {

TodayToolbar::TodayToolbar(QWidget *parent) : ButtonBar(QStringLiteral("panel_today"), 22, parent)
{
    row()->setContentsMargins(2, 2, 6, 2);
    row()->setSpacing(1);
    add(Add, QStringLiteral("SpeedButtonAddToday"), QStringLiteral("add"), QStringLiteral("Inserisci un nuovo impegno"));
    add(Modify, QStringLiteral("SpeedButtonModToday"), QStringLiteral("modify"), QStringLiteral("Modifica impegno"), true);
    add(Delete, QStringLiteral("SpeedButtonDelToday"), QStringLiteral("delete"), QStringLiteral("Elimina impegno"), true);
    add(Done, QStringLiteral("SpeedButtonSvoltoToday"), QStringLiteral("done"), QStringLiteral("Impegno svolto si/no"),
        true);
    add(Follow, QStringLiteral("SpeedButtonFollowToday"), QStringLiteral("up"), QStringLiteral("Origine impegno"), true);
    add(Attach, QStringLiteral("SpeedButtonAllegatoToday"), QStringLiteral("attach"), QStringLiteral("Lista allegati"));
    add(Print, QStringLiteral("SpeedButtonPrintToday"), QStringLiteral("print"),
        QStringLiteral("Stampa impegni (visibili)"), true);
    add(Export, QStringLiteral("SpeedButtonEportToday"), QStringLiteral("export"),
        QStringLiteral("Esporta impegni (visibili)"), true);
    row()->addSpacing(8);
    // The side panel switch is checkable, so its toggled signal carries whether the panel shows.
    add(SidePanel, QStringLiteral("SpeedButtonClendarioLato"), QStringLiteral("calendar"),
        QStringLiteral("Mostra calendario ed informazioni"))
        ->setCheckable(true);
    add(Hint, QStringLiteral("SpeedButton_Help"), QStringLiteral("hint"), QStringLiteral("Suggerimento"));
    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("panel_today_counter"));
    m_counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The stretch pushes the counter, right-aligned, to the far end of the bar.
    row()->addStretch(1);
    row()->addWidget(m_counter);
}

} // namespace vk
