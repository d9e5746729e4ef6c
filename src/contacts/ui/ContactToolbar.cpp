#include "contacts/ui/ContactToolbar.h"

#include "platform/ui/ToolButtons.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace vk {

namespace {
const ToolButtonLook BarLook{24, true};

struct ButtonInfo {
    const char *name;
    const char *icon;
    const char *hint;
    int spaceBefore; // pixels; -1: pushed to the right end
};

const ButtonInfo Buttons[ContactToolbar::Count] = {
    {"SpeedButton_AddContact", "add", "Inserici un nuovo contatto", 0},
    {"SpeedButtonModContact", "modify", "Modifica contatto", 0},
    {"SpeedButtonDelContact", "delete", "Elimina contatto", 0},
    {"SpeedButtonDupliContact", "duplicate", "Duplica contatto", 0},
    {"SpeedButtonMailContact", "mail", "Manda una e-mail al contatto", 8},
    {"SpeedButtonTele", "phone", "Telefona al contatto", 0},
    {"SpeedButtonWeb", "web", "Visita il sito web del contatto", 0},
    {"SpeedButtonGoMap", "find", "Cerca indirizzo su Google Maps", 0},
    {"SpeedButtonOrderContact", "order", "Ordine", 8},
    {"SpeedButtonCSV", "export", "Esporta contatti (visibili)", 0},
    {"SpeedButtonVKC", "import", "Importa contatti", 0},
    {"SpeedButtonPrintcontact", "print", "Stampa contatti (visibili)", 0},
    {"SpeedButtonHintContact", "hint", "Suggerimento", -1},
};
} // namespace

ContactToolbar::ContactToolbar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel_toolbar_contatti"));
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    for (int i = 0; i < Count; ++i) {
        const ButtonInfo &info = Buttons[i];
        if (info.spaceBefore > 0)
            h->addSpacing(info.spaceBefore);
        else if (info.spaceBefore < 0)
            h->addStretch(1);
        m_buttons[i] = toolButton(this, QString::fromLatin1(info.name), QString::fromLatin1(info.icon),
                                  QString::fromUtf8(info.hint), QString(), BarLook);
        h->addWidget(m_buttons[i]);
        const auto b = static_cast<Button>(i);
        connect(m_buttons[i], &QToolButton::clicked, this, [this, b] { emit pressed(b); });
    }
}

void ContactToolbar::setRowsListed(bool rows)
{
    for (Button b : {Delete, Modify, Print, Duplicate, Order, Export})
        m_buttons[b]->setEnabled(rows);
}

} // namespace vk
