/*
 * Builds the five popup menus of the address book once, parented to the given widget, and turns
 * their actions into signals. The order, columns, appointment and export actions only emit what
 * was chosen. The attachment entries open files themselves through attachmentmenu: they read the
 * selected row's column text through Sources, and they are prepared again from the current contact
 * before each showing. popup places any of these menus under a tool button.
 */
#include "contacts/ui/ContactMenus.h"

#include "contacts/Contact.h"
#include "shell/ui/OrderMenu.h"
#include "store/ui/AttachmentMenu.h"

#include <QMenu>
#include <QToolButton>

namespace vk {

ContactMenus::ContactMenus(Sources sources, QWidget *parent) : QObject(parent), m_sources(std::move(sources))
{
    // The build order only decides the order of creation; no menu depends on another.
    buildOrder(parent);
    buildColumns(parent);
    buildAttachments(parent);
    buildAppointment(parent);
    buildExport(parent);
}

void ContactMenus::popup(QMenu *menu, QToolButton *under)
{
    // Takes the global position of the button's bottom-left corner, so the menu opens right below
    // the button.
    menu->popup(under->mapToGlobal(QPoint(0, under->height())));
}

void ContactMenus::buildOrder(QWidget *parent)
{
    using O = ContactFilter::Order;
    // Each sort key comes in an ascending and a descending form; the bool is the descending flag
    // that orderChosen passes on.
    const OrderChoice<O> choices[] = {
        {"AlfabeticoASC", "Alfabetico ASC", O::Name, false},
        {"AlfabeticoDESC", "Alfabetico DESC", O::Name, true},
        {"InserimentoASC", "Inserimento ASC", O::Insertion, false},
        {"InserimentoDESC", "Inserimento DESC", O::Insertion, true},
    };
    m_order = orderMenu(parent, QStringLiteral("PopupMenuOrderContact"), choices,
                        [this](ContactFilter::Order order, bool descending) { emit orderChosen(order, descending); });
}

void ContactMenus::buildColumns(QWidget *parent)
{
    m_columns = new QMenu(parent);
    m_columns->setObjectName(QStringLiteral("PopupMenuContactColonne"));
    m_columns->addAction(QStringLiteral("Salva larghezza e posizione"), this, &ContactMenus::saveColumnsChosen)
        ->setObjectName(QStringLiteral("Salva1"));
    m_columns->addAction(QStringLiteral("Ripristina valori predefiniti"), this, &ContactMenus::designedColumnsChosen)
        ->setObjectName(QStringLiteral("Ripristinavaloripredefiniti1"));
    m_columns->addAction(QStringLiteral("Adatta colonne al testo"), this, &ContactMenus::fitColumnsChosen)
        ->setObjectName(QStringLiteral("Mostratutto1"));
}

void ContactMenus::buildAttachments(QWidget *parent)
{
    m_attachments = new QMenu(parent);
    m_attachments->setObjectName(QStringLiteral("PopupMenuAllegato"));
    // Three fixed entries. Entry 1 reads column allegato and entries 2 and 3 read allegato2 and
    // allegato3, the same three Contact fields that prepareAttachments uses.
    for (int i = 1; i <= 3; ++i) {
        QAction *a = m_attachments->addAction(QStringLiteral("Allegato %1").arg(i));
        a->setObjectName(QStringLiteral("Allegato%1").arg(i));
        const QString column = i == 1 ? QStringLiteral("allegato") : QStringLiteral("allegato%1").arg(i);
        // The lambda captures its own column, so each action reads that column of whatever row is
        // selected when it opens.
        attachmentmenu::connectOpen(a, [this, column] { return m_sources.listedText(column); });
    }
    m_attachments->addSeparator();
    m_attachments->addAction(QStringLiteral("Annulla"))->setObjectName(QStringLiteral("Annulla4"));
    // This runs before every showing, so the captions and states follow the contact selected at
    // that moment.
    connect(m_attachments, &QMenu::aboutToShow, this, &ContactMenus::prepareAttachments);
}

void ContactMenus::prepareAttachments()
{
    const std::optional<Contact> c = m_sources.current();
    // Without a current contact, all three values are empty strings.
    const QString values[3] = {c ? c->allegato : QString(), c ? c->allegato2 : QString(), c ? c->allegato3 : QString()};
    QList<attachmentmenu::Entry> entries;
    for (int i = 0; i < 3; ++i) {
        // The actions are found again by the object names given in buildAttachments, so the two
        // sets of names must match.
        QAction *a = m_attachments->findChild<QAction *>(QStringLiteral("Allegato%1").arg(i + 1));
        entries.push_back({a, values[i], QStringLiteral("Allegato %1").arg(i + 1)});
    }
    attachmentmenu::prepare(entries, m_sources.programFolder);
}

void ContactMenus::buildAppointment(QWidget *parent)
{
    m_appointment = new QMenu(parent);
    m_appointment->setObjectName(QStringLiteral("PopupMenuToday"));
    // Each kind carries the letter that appointmentChosen emits: Giornaliero O, Annuale Y, Mensile
    // M, Settimanale W.
    const std::pair<const char *, char> kinds[] = {
        {"Giornaliero", 'O'}, {"Annuale", 'Y'}, {"Mensile", 'M'}, {"Settimanale", 'W'}};
    for (const auto &[text, flag] : kinds) {
        QAction *a = m_appointment->addAction(QString::fromLatin1(text));
        // The object name is the caption plus '1', for example Giornaliero1.
        a->setObjectName(QString::fromLatin1(text) + QLatin1Char('1'));
        const QChar kind = QLatin1Char(flag);
        connect(a, &QAction::triggered, this, [this, kind] { emit appointmentChosen(kind); });
    }
    m_appointment->addSeparator();
    // Annulla has no connection, so choosing it only closes the menu.
    m_appointment->addAction(QStringLiteral("Annulla"))->setObjectName(QStringLiteral("Annulla5"));
}

void ContactMenus::buildExport(QWidget *parent)
{
    using contactexport::ExportLayout;
    m_export = new QMenu(parent);
    m_export->setObjectName(QStringLiteral("PopupMenuExpContact"));
    const struct {
        const char *name;
        const char *caption;
        ExportLayout layout;
    } items[] = {{"ExportContactCompleto", "CSV completo", ExportLayout::Full},
                 {"ExportContactSpezzatino", "CSV spezzettato [Beta]", ExportLayout::Split},
                 {"ExportContactVCard", "vCard (rubriche di telefoni e programmi)", ExportLayout::VCard}};
    for (const auto &item : items) {
        // The layout is copied into a local so the lambda captures a value rather than the loop
        // element.
        const ExportLayout layout = item.layout;
        // Captions are read as UTF-8 text.
        m_export->addAction(QString::fromUtf8(item.caption), this, [this, layout] { emit exportChosen(layout); })
            ->setObjectName(QString::fromLatin1(item.name));
    }
}

} // namespace vk
