// The contacts page: building the controls, reading the list, the card and
// the layout of the grid. The row actions are in ContactSectionActions.cpp;
// the card and the contact actions (dial, mail, web, map, links) are the
// ContactCardController's.

#include "contacts/ui/ContactSection.h"
#include "platform/Clock.h"

#include "contacts/Contact.h"
#include "contacts/ui/ContactActions.h"
#include "contacts/ui/ContactCard.h"
#include "contacts/ui/ContactCardController.h"
#include "contacts/ui/ContactColumnLayout.h"
#include "contacts/ui/ContactListPane.h"
#include "contacts/ui/ContactModel.h"
#include "contacts/ui/ContactSearchBar.h"
#include "contacts/ui/ContactToolbar.h"
#include "platform/ui/Messages.h"
#include "printing/gui/PrintRequests.h"
#include "shell/ui/ErrorBoundary.h"
#include "store/DbError.h"
#include "shell/ui/GroupFilterBar.h"
#include "tools/TableCounters.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

namespace {
// Fixed width of the card beside the grid; listPanelWidth subtracts it while the card is shown.
constexpr int CardWidth = 392;
} // namespace

ContactSection::ContactSection(Shell &shell, QWidget *parent) : Section(shell, int(ColourSlot::Contacts), parent)
{
    setObjectName(QStringLiteral("TabSheetCONTACTS"));
    // The model comes first because buildList, the menus and the card controller all read it.
    m_model = new ContactModel(this);
    // Read errors met while painting arrive here, queued, and show as an error message.
    connect(m_model, &ContactModel::readFailed, this, [this](const QString &message) { Messages::error(message, this); });

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);
    m_toolbar = new ContactToolbar(this);
    v->addWidget(m_toolbar);
    m_search = new ContactSearchBar(state(), this);
    m_find = m_search->findField();
    m_group = m_search->group();
    v->addWidget(m_search);
    auto *h = new QHBoxLayout;
    h->setSpacing(0);
    // Creates m_list, m_grid and m_columns, which the code below uses.
    buildList();
    h->addWidget(m_list, 1);
    // The controller gets the current contact, and whether any row is listed, through callbacks,
    // so it always reads the state of that moment.
    m_cards = new ContactCardController(
        shell, index(), this, [this] { return currentContact(); }, [this] { return m_model->rowCount() > 0; });
    m_card = m_cards->card();
    m_card->setFixedWidth(CardWidth);
    h->addWidget(m_card);
    v->addLayout(h, 1);
    // The attachment entries read the selected row's column from the list already read; with no
    // row they get an empty string.
    m_menus = new ContactMenus({[this](const QString &column) {
                                    const int row = currentRow();
                                    return row < 0 ? QString() : m_model->list().text(row, column);
                                },
                                [this] { return currentContact(); }, state().programFolder},
                               this);
    m_actions = new ContactActions(*this, m_group);
    connectToolbar();
    connectSearch();
    connectMenus();
    connectCard();
    connectShell();
    shell.provide<ContactListView>(this, this);
    // The designed columns apply until firstAppearance reads the saved ones.
    m_columns->apply(contactcolumns::designed());
    updateButtons();
    drawCard();
}

ContactSection::~ContactSection() = default;

void ContactSection::buildList()
{
    // The open gestures work only while the Modify button is enabled.
    m_list = new ContactListPane(state(), m_model, [this] { return m_toolbar->button(ContactToolbar::Modify)->isEnabled(); }, this);
    m_grid = m_list->grid();
    connect(m_list, &ContactListPane::rowMoved, this, &ContactSection::rowChanged);
    connect(m_list, &ContactListPane::openRequested, this, &ContactSection::openModify);
    // A click in the grid drops the selection made in the card's note.
    connect(m_list, &ContactListPane::released, this, [this] { m_cards->dropNoteSelection(); });
    // The layout picks the narrow or wide form from listPanelWidth. dressed reports which one it
    // chose, and the columns button shows only in the wide form.
    m_columns = new ContactColumnLayout(m_grid, m_model, [this] { return listPanelWidth(); }, this);
    connect(m_columns, &ContactColumnLayout::dressed, this,
            [this](bool narrow) { m_search->columnsButton()->setVisible(!narrow); });
    attachTableMenu(m_grid);
}

void ContactSection::connectToolbar()
{
    // The printed list holds the rows the list shows: same search, group and order.
    m_printout = [this] { return reports::contacts(*state().database(), filter(), state().clock().now(), state().regional()); };
    connect(m_toolbar, &ButtonBar::pressed, this, [this](int b) {
        QToolButton *button = m_toolbar->button(b);
        switch (b) {
        case ContactToolbar::Add: openAdd(); break;
        case ContactToolbar::Modify: openModify(false); break;
        case ContactToolbar::Delete: m_actions->remove(); break;
        case ContactToolbar::Duplicate: m_actions->duplicate(); break;
        case ContactToolbar::Order: ContactMenus::popup(orderMenu(), button); break;
        case ContactToolbar::Export: ContactMenus::popup(exportMenu(), button); break;
        case ContactToolbar::Import: m_actions->import(); break;
        case ContactToolbar::Print:
            // The request carries a position under the button; printPreview sends the same request
            // with no position.
            shell().request(PrintList{index(), m_printout, button->mapToGlobal(QPoint(0, button->height()))});
            break;
        case ContactToolbar::Hint:
            Messages::information(QStringLiteral("In questa sezione puoi schedare le tue conoscenze."), this);
            break;
        default: break; // mail, phone, web and map are the card's
        }
    });
}

// Reading the list -----------------------------------------------------------

ContactFilter ContactSection::filter() const
{
    // The search text, field and group come from the bar; the order comes from the last choice in
    // the order menu.
    ContactFilter f;
    m_search->fill(f);
    f.order = m_order;
    f.descending = m_descending;
    return f;
}

// reload passes withTotal true; reloadSearch, used for typed searches and Enter, passes false.
void ContactSection::reload() { readList(true); }
void ContactSection::reloadSearch() { readList(false); }

void ContactSection::readList(bool withTotal)
{
    // Without a database the list is only emptied; buttons, counters and the card are not updated.
    if (!state().database()) {
        m_model->clear();
        return;
    }
    // The database and the filter are set on every read, since either may have changed since the
    // last one.
    m_model->list().setDatabase(*state().database());
    m_model->list().setFilter(filter());
    try {
        m_model->reload(withTotal);
    } catch (const DbError &e) {
        // A failed read shows a message, and the steps below still run on whatever the model
        // holds.
        Messages::error(e.message(), this);
    }
    ++m_listReads;
    decideListWidth(true); // a reset of the model forgets the columns' looks
    // A read with rows makes the first row current, on the column shown first. rowChanged runs in
    // every case, so an empty list clears the strip and the card too.
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, m_grid->horizontalHeader()->logicalIndex(0)));
    rowChanged();
    updateButtons();
    updateCounters();
}

void ContactSection::searchEdited()
{
    if (m_search->searchesAsTyped())
        reloadSearch();
    m_search->updateButtons();
}

void ContactSection::clearSearch()
{
    m_search->clear();
    reload();
    m_find->setFocus();
}

void ContactSection::setOrder(ContactFilter::Order order, bool descending)
{
    m_order = order;
    m_descending = descending;
    reload();
}

int ContactSection::currentRow() const { return m_list->currentRow(); }
void ContactSection::selectRow(int row) { m_list->selectRow(row); }

qint64 ContactSection::currentKey() const
{
    const int row = currentRow();
    // 0 stands for "no row"; currentContact treats key 0 as no contact.
    return row < 0 ? 0 : m_model->list().key(row);
}

QString ContactSection::currentName() const
{
    const int row = currentRow();
    return row < 0 ? QString() : m_model->list().text(row, QStringLiteral("ragsoc"));
}

QVector<qint64> ContactSection::listedKeys() const { return m_model->list().keys(); }

std::optional<Contact> ContactSection::currentContact() const
{
    const qint64 key = currentKey();
    if (!key || !state().database())
        return std::nullopt;
    std::optional<Contact> c;
    // The load runs inside guarded; the const_cast is there because this method is const. c stays
    // empty unless the load assigns it.
    guarded(const_cast<ContactSection *>(this), [&] { c = ContactStore(*state().database()).load(key); });
    return c;
}

void ContactSection::rowChanged()
{
    // The card is drawn once the moves have settled.
    const int row = currentRow();
    // The strip takes the note from the list already read, not from the store.
    m_list->showRow(row < 0 ? QString() : m_model->list().text(row, QStringLiteral("note")));
    m_cards->drawLater();
}

void ContactSection::updateButtons()
{
    m_toolbar->setRowsListed(m_model->rowCount() > 0);
    m_search->updateButtons();
}

void ContactSection::updateCounters()
{
    const ContactList &list = m_model->list();
    // The label compares the listed count with the total, and the total is announced to the shell
    // under the letter C.
    m_search->counter()->setText(TableCounters::caption(list.count(), list.total()));
    shell().announce(TableTotal{QLatin1Char('C'), list.total()});
}

// The card ------------------------------------------------------------------

void ContactSection::connectSearch()
{
    connect(m_search, &ContactSearchBar::searchEdited, this, &ContactSection::searchEdited);
    connect(m_search, &ContactSearchBar::searchEntered, this, &ContactSection::reloadSearch);
    connect(m_search, &ContactSearchBar::clearRequested, this, &ContactSection::clearSearch);
    connect(m_search, &ContactSearchBar::groupChanged, this, &ContactSection::reload);
    connect(m_search, &ContactSearchBar::attachmentsRequested, this, [this] { ContactMenus::popup(attachmentMenu(), m_search->attachmentButton()); });
    connect(m_search, &ContactSearchBar::cardRequested, this, &ContactSection::toggleCard);
    connect(m_search, &ContactSearchBar::columnsRequested, this,
            [this] { ContactMenus::popup(columnsMenu(), m_search->columnsButton()); });
}

void ContactSection::drawCard() { m_cards->draw(); }
QMenu *ContactSection::mailMenu() const { return m_cards->mailMenu(); }
QMenu *ContactSection::webMenu() const { return m_cards->webMenu(); }

void ContactSection::connectCard()
{
    using B = ContactToolbar;
    m_cards->setButtons({m_toolbar->button(B::Mail), m_toolbar->button(B::Phone), m_toolbar->button(B::Web),
                         m_toolbar->button(B::Map), m_search->attachmentButton()});
    connect(m_cards, &ContactCardController::closeRequested, this, &ContactSection::toggleCard);
    connect(m_cards, &ContactCardController::appointmentMenuRequested, this,
            [this] { ContactMenus::popup(appointmentMenu(), m_card->appointmentButton()); });
    connect(m_cards, &ContactCardController::modifyRequested, this, [this] {
        if (m_toolbar->button(ContactToolbar::Modify)->isEnabled())
            openModify(false);
    });
}

void ContactSection::toggleCard()
{
    // m_gridMode true means the card is hidden. The card button, the note strip and the grid's
    // palette all switch to the form without the card.
    m_gridMode = !m_gridMode;
    m_card->setVisible(!m_gridMode);
    m_search->cardButton()->setVisible(m_gridMode);
    m_list->showNoteStrip(m_gridMode);
    applyGridLook();
    // The setting is written, and the settings reloaded, only when a database is open and the
    // value differs. At startup ReadLists toggles only when the saved gridmode is on, so nothing
    // is written then.
    if (state().database() && state().settings().gridmode != m_gridMode) {
        guarded(this, [&] { state().settingsStore().set(&Settings::gridmode, m_gridMode); });
        shell().reloadSettings();
    }
    // The list's width changes by CardWidth, so the columns are decided again before the shell
    // lays out the page.
    decideListWidth();
    shell().relayout();
}

void ContactSection::applyGridLook()
{
    // The grid turns white beside the card, and takes the colour of the
    // other grids without it.
    QPalette p = m_grid->palette();
    p.setColor(QPalette::Base, m_gridMode ? QApplication::palette().color(QPalette::Base) : QColor(Qt::white));
    m_grid->setPalette(p);
    // The card is recoloured as well, with this section's colour and the tab font colour.
    m_card->setColours(state().sectionColor(index()), state().tabFontColor);
}

// Columns of the grid -----------------------------------------------------

bool ContactSection::narrowList() const { return m_columns->isNarrow(); }

int ContactSection::listPanelWidth() const
{
    const QMargins m = layout()->contentsMargins();
    // For example, a width of 1000, margins of 4 and 4, and the card shown give 1000 - 8 - 392 =
    // 600.
    return width() - m.left() - m.right() - (m_gridMode ? 0 : CardWidth);
}

void ContactSection::decideListWidth(bool force) { m_columns->decide(force); }

// Section --------------------------------------------------------------------

void ContactSection::activated()
{
    m_find->setFocus();
    m_search->updateButtons();
    // The group's clear button is enabled only while the group holds text.
    m_group->clearButton()->setEnabled(!m_group->text().isEmpty());
    // A birthday may have been changed in the yearly section meanwhile.
    drawCard();
}

QWidget *ContactSection::entryField() { return m_find; }
QList<QWidget *> ContactSection::focusColouredFields() { return {m_find, m_search->findKind(), m_group->combo()}; }
QAbstractButton *ContactSection::addButton() { return m_toolbar->button(ContactToolbar::Add); }
QAbstractButton *ContactSection::deleteButton() { return m_toolbar->button(ContactToolbar::Delete); }
QAbstractButton *ContactSection::modifyButton() { return m_toolbar->button(ContactToolbar::Modify); }
QAbstractButton *ContactSection::printButton() { return m_toolbar->button(ContactToolbar::Print); }
void ContactSection::printPreview() { shell().request(PrintList{index(), m_printout, {}}); }
QAbstractButton *ContactSection::hintButton() { return m_toolbar->button(ContactToolbar::Hint); }

void ContactSection::startupStep(StartupStep step)
{
    switch (step) {
    case StartupStep::BuildSchema:
        // The designed column layout is written into the work folder while the schema is built.
        ContactColumnLayout::writeDesigned(state().workFolder);
        break;
    case StartupStep::GroupLists:
        m_group->fill();
        // The group text is restored from the settings without signals; the list is read later, at
        // ReadLists.
        m_group->setTextQuietly(state().settings().memGroupContact);
        m_search->updateGroupButton();
        break;
    case StartupStep::ReadLists:
        // The card is closed before the first read, so the first column decision already sees the
        // width without the card.
        if (state().settings().gridmode && !m_gridMode)
            toggleCard();
        reload();
        break;
    default: break;
    }
}

void ContactSection::firstAppearance()
{
    // The saved column widths and positions are read here, replacing the designed ones applied in
    // the constructor.
    m_columns->readSaved(state().workFolder);
}

void ContactSection::settingsLoaded()
{
    applyGridLook();
    // The hint button shows unless the settings hide tips.
    hintButton()->setVisible(!state().settings().hidetips);
    drawCard();
}

void ContactSection::tabChanged(int) {}

void ContactSection::layoutChanged() { decideListWidth(); }

void ContactSection::resizeEvent(QResizeEvent *event)
{
    Section::resizeEvent(event);
    decideListWidth();
}

void ContactSection::readOnlyChanged(bool on)
{
    // Read-only mode hides the toolbar, the group's add and remove buttons and the card's
    // appointment button; search and browsing stay available.
    m_toolbar->setVisible(!on);
    m_group->addButton()->setVisible(!on);
    m_group->removeButton()->setVisible(!on);
    m_card->appointmentButton()->setVisible(!on);
}

} // namespace vk
