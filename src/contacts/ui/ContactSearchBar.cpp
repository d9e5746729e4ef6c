/*
 * Builds the two-row search bar of the contacts page. The top row holds the search row and an
 * empty-field button. The bottom row holds the group filter, an empty-group button, the
 * attachment, card and columns buttons, and the count label. The bar forwards the signals of the
 * search row and of the buttons as its own, fills a ContactFilter from the current text, field and
 * group, and sets the text quietly when the program asks for a name or group search. The
 * empty-field and empty-group buttons are turned off while the search already asks for an empty
 * value.
 */
#include "contacts/ui/ContactSearchBar.h"

#include "platform/ui/ToolButtons.h"
#include "shell/ui/ListGrid.h"
#include "shell/ui/SearchRow.h"
#include "shell/AppState.h"
#include "store/Groups.h"
#include "shell/ui/GroupFilterBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

namespace {
// One look shared by all the small buttons of the bar.
const ToolButtonLook SmallLook{16, true};
} // namespace

ContactSearchBar::ContactSearchBar(AppState &state, QWidget *parent) : QWidget(parent)
{
    auto *bar = this;
    setObjectName(QStringLiteral("Panel_FullName"));
    auto *rows = new QVBoxLayout(bar);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    auto *row1 = new QWidget(bar);
    auto *h = new QHBoxLayout(row1);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    QStringList fields;
    // The kind combo lists the captions in contactFields() order, so fill can map the combo's
    // index back to a field.
    for (const ContactFieldInfo &f : contactFields())
        fields << f.caption;
    m_search = new SearchRow({QStringLiteral("Edit_ragsoc"), QStringLiteral("ComboBox_KindFindContact"),
                              QStringLiteral("SpeedButtonClearName")},
                             fields, {16, 2, 70, false}, bar);
    m_find = m_search->field();
    m_findKind = m_search->kind();
    m_search->addAutoSearch(QStringLiteral("CheckBoxAutoFindContact"));
    h->addWidget(m_search, 1);
    m_emptyField = toolButton(bar, QStringLiteral("SpeedButtonCampoVuoto"), QStringLiteral("visible"),
                              QStringLiteral("Cerca chi ha il campo di ricerca vuoto"), QString(), SmallLook);
    h->addWidget(m_emptyField);
    // The group field and the list's own buttons on a second row.
    auto *row2 = new QWidget(bar);
    h = new QHBoxLayout(row2);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);

    GroupFieldNames names;
    // The group bar works on the contacts section's groups and uses the object names below for its
    // parts.
    names.section = groups::Contacts;
    names.combo = QStringLiteral("ComboBox_Contact_Group");
    names.label = QStringLiteral("LabelGruppoContatti");
    names.addButton = QStringLiteral("SpeedButton_AddGroup");
    names.removeButton = QStringLiteral("SpeedButtonDelGroup");
    names.clearButton = QStringLiteral("SpeedButtonClearGroup");
    names.clearHint = QStringLiteral("Cancella il testo da cercare nel campo gruppo");
    m_group = new GroupFilterBar(state, names, row2);
    h->addWidget(m_group, 1);
    m_emptyGroup = toolButton(bar, QStringLiteral("SpeedButtonGruppoVuoto"), QStringLiteral("visible"),
                              QStringLiteral("Cerca chi ha il campo gruppo vuoto"), QString(), SmallLook);
    h->addWidget(m_emptyGroup);
    h->addSpacing(6);
    m_attach = toolButton(bar, QStringLiteral("SpeedButton_ApriAllegato"), QStringLiteral("attach"),
                          QStringLiteral("Lista allegati"), QStringLiteral("Allegati"), SmallLook);
    m_attach->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    h->addWidget(m_attach);
    m_showCard = toolButton(bar, QStringLiteral("SpeedButton_Scheda"), QStringLiteral("card"),
                            QStringLiteral("Mostra la scheda del contatto selezionato"), QString(), SmallLook);
    // Hidden while the card is shown; the section makes it visible in grid mode.
    m_showCard->hide();
    h->addWidget(m_showCard);
    m_columnsButton = toolButton(bar, QStringLiteral("SpeedButtonShowColonne"), QStringLiteral("list"),
                                 QStringLiteral("Permette di salvare la posizione e la larghezza delle colonne"),
                                 QString(), SmallLook);
    h->addWidget(m_columnsButton);
    m_countPanel = listgrid::counterLabel(bar, QStringLiteral("Panel_Conteggio_Contatti"));
    h->addWidget(m_countPanel);
    rows->addWidget(row1);
    rows->addWidget(row2);

    connect(m_search, &SearchRow::edited, this, &ContactSearchBar::searchEdited);
    connect(m_search, &SearchRow::entered, this, &ContactSearchBar::searchEntered);
    connect(m_search, &SearchRow::clearRequested, this, &ContactSearchBar::clearRequested);
    // The text goes in through the line edit itself, not through setTextQuietly as in searchName.
    connect(m_emptyField, &QToolButton::clicked, this, [this] { m_find->setText(groups::emptyFilter()); });
    // The empty-group button is updated before the owner is told to reload.
    connect(m_group, &GroupFilterBar::filterChanged, this, [this] {
        updateGroupButton();
        emit groupChanged();
    });
    connect(m_emptyGroup, &QToolButton::clicked, this,
            [this] { m_group->combo()->setEditText(groups::emptyFilter()); });
    connect(m_attach, &QToolButton::clicked, this, &ContactSearchBar::attachmentsRequested);
    connect(m_showCard, &QToolButton::clicked, this, &ContactSearchBar::cardRequested);
    connect(m_columnsButton, &QToolButton::clicked, this, &ContactSearchBar::columnsRequested);
}

void ContactSearchBar::fill(ContactFilter &f) const
{
    f.text = m_search->text();
    // kindIndex must be a valid index into contactFields(), the list whose captions filled the
    // combo.
    f.field = contactFields().at(m_search->kindIndex()).field;
    f.group = m_group->text();
}

bool ContactSearchBar::searchesAsTyped() const { return m_search->searchesAsTyped(); }

void ContactSearchBar::clear()
{
    // The text is cleared without signals, so the caller has to reload. The empty-field button is
    // turned back on directly rather than through updateButtons.
    m_search->clearQuietly();
    m_emptyField->setEnabled(true);
}

void ContactSearchBar::searchName(const QString &text)
{
    {
        // Signals are blocked so that moving to the first kind (the name) does not start a search
        // before the text is set.
        const QSignalBlocker block(m_findKind);
        m_findKind->setCurrentIndex(0);
    }
    m_search->setTextQuietly(text);
    // The group is cleared quietly as well, so the caller decides when to read the list.
    m_group->setTextQuietly(QString());
}

void ContactSearchBar::searchGroup(const QString &text)
{
    // The text is cleared so that only the group filters the list.
    m_search->setTextQuietly(QString());
    m_group->setTextQuietly(text);
}

void ContactSearchBar::updateButtons()
{
    // A fresh filter filled from the bar; only its text, field and group are set here.
    ContactFilter f;
    fill(f);
    m_emptyField->setEnabled(!f.emptyFieldSearch());
}

void ContactSearchBar::updateGroupButton()
{
    // Disabled when the group text already asks for contacts with an empty group.
    m_emptyGroup->setEnabled(!groups::isEmptyGroupFilter(groups::Contacts, m_group->text()));
}

} // namespace vk
