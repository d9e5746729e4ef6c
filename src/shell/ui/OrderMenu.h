#pragma once

#include <QAction>
#include <QMenu>
#include <QString>

namespace vk {

// One entry of an order menu.
template <typename Order> struct OrderChoice {
    const char *objectName; // AlfabeticoASC
    const char *caption;    // "Alfabetico ASC", UTF-8
    Order order;
    bool descending;
};

// The order menu of a list: one entry for each way of ordering it, named
// and captioned as the section's choices say (anything with the members of
// an OrderChoice); choosing an entry hands its order and direction to
// chosen(order, descending).
template <typename Choices, typename Chosen>
QMenu *orderMenu(QWidget *parent, const QString &name, const Choices &choices, Chosen chosen)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(name);
    for (const auto &c : choices) {
        QAction *a = menu->addAction(QString::fromUtf8(c.caption));
        a->setObjectName(QString::fromLatin1(c.objectName));
        const auto order = c.order;
        const bool descending = c.descending;
        QObject::connect(a, &QAction::triggered, menu, [chosen, order, descending] { chosen(order, descending); });
    }
    return menu;
}

} // namespace vk
