/*
 * Builds the contacts toolbar by adding each button of the Button enum to the ButtonBar row, in
 * enum order, with its id, object name, icon name and tooltip. Fixed spacing splits the row into
 * groups, and a stretch separates the last button from the rest.
 */
#include "contacts/ui/ContactToolbar.h"

#include <QHBoxLayout>

namespace vk {

ContactToolbar::ContactToolbar(QWidget *parent) : ButtonBar(QStringLiteral("Panel_toolbar_contatti"), 24, parent)
{
    add(Add, QStringLiteral("SpeedButton_AddContact"), QStringLiteral("add"), QStringLiteral("Inserici un nuovo contatto"));
    // The trailing true is passed only for Modify, Delete, Duplicate, Order, Export and Print, the
    // six buttons the class comment lists as needing a listed contact.
    add(Modify, QStringLiteral("SpeedButtonModContact"), QStringLiteral("modify"), QStringLiteral("Modifica contatto"), true);
    add(Delete, QStringLiteral("SpeedButtonDelContact"), QStringLiteral("delete"), QStringLiteral("Elimina contatto"), true);
    add(Duplicate, QStringLiteral("SpeedButtonDupliContact"), QStringLiteral("duplicate"),
        QStringLiteral("Duplica contatto"), true);
    // This gap separates the row actions from the buttons that reach the contact (mail, phone,
    // web, map).
    row()->addSpacing(8);
    add(Mail, QStringLiteral("SpeedButtonMailContact"), QStringLiteral("mail"),
        QStringLiteral("Manda una e-mail al contatto"));
    add(Phone, QStringLiteral("SpeedButtonTele"), QStringLiteral("phone"), QStringLiteral("Telefona al contatto"));
    add(Web, QStringLiteral("SpeedButtonWeb"), QStringLiteral("web"), QStringLiteral("Visita il sito web del contatto"));
    add(Map, QStringLiteral("SpeedButtonGoMap"), QStringLiteral("find"), QStringLiteral("Cerca indirizzo su Google Maps"));
    row()->addSpacing(8);
    add(Order, QStringLiteral("SpeedButtonOrderContact"), QStringLiteral("order"), QStringLiteral("Ordine"), true);
    add(Export, QStringLiteral("SpeedButtonCSV"), QStringLiteral("export"), QStringLiteral("Esporta contatti (visibili)"),
        true);
    add(Import, QStringLiteral("SpeedButtonVKC"), QStringLiteral("import"), QStringLiteral("Importa contatti"));
    add(Print, QStringLiteral("SpeedButtonPrintcontact"), QStringLiteral("print"),
        QStringLiteral("Stampa contatti (visibili)"), true);
    // The stretch takes up all free width, so Hint sits alone at the far end of the row.
    row()->addStretch(1);
    add(Hint, QStringLiteral("SpeedButtonHintContact"), QStringLiteral("hint"), QStringLiteral("Suggerimento"));
}

} // namespace vk
